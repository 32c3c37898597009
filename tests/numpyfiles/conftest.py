"""Runs the panel's buffer-file code through tools/fifofile (KX4700FP_FIFOFILE_TOOL names it)."""
import os
import subprocess

import pytest


class FifoFile:
    def __init__(self, tool):
        self.tool = tool

    def load(self, path, width):
        """The elements as the bit patterns of the width, or AssertionError with the refusal."""
        run = subprocess.run([self.tool, "load", str(width), os.fsencode(path)], capture_output=True, text=True,
                             timeout=60)
        assert run.returncode == 0, run.stderr
        return [int(line) for line in run.stdout.split()], run.stderr.strip()

    def refusal(self, path, width):
        run = subprocess.run([self.tool, "load", str(width), os.fsencode(path)], capture_output=True, text=True,
                             timeout=60)
        assert run.returncode == 1, run.stdout
        return run.stderr.strip()

    def save(self, path, width, style, bits):
        values = "".join(f"{value}\n" for value in bits)
        run = subprocess.run([self.tool, "save", str(width), style, os.fsencode(path)], input=values, capture_output=True,
                             text=True, timeout=60)
        assert run.returncode == 0, run.stderr


@pytest.fixture
def fifofile():
    tool = os.environ.get("KX4700FP_FIFOFILE_TOOL")
    if not tool:
        pytest.fail("KX4700FP_FIFOFILE_TOOL names no program")
    return FifoFile(tool)
