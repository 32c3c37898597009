"""Shared fixtures of the pyvisa tests.

Debian's python3-pyvisa loads the simulator library by path through its ctypes
backend, as it would load a vendor's VISA. The library comes from the
environment variable KX4700_SIM_LIBRARY (set by the ctest registration), so
`python3 -m pytest tests/pyvisa` also runs by hand once it is set.
"""
import os
import shutil

import pytest
import pyvisa


@pytest.fixture(scope="session")
def library():
    path = os.environ.get("KX4700_SIM_LIBRARY")
    if not path:
        pytest.fail("KX4700_SIM_LIBRARY names no simulator library")
    return path


@pytest.fixture
def rm(library):
    manager = pyvisa.ResourceManager(library)
    yield manager
    manager.close()


def installation_of(library, folder, description):
    """A resource manager on an installation of its own, described by the file `description`.

    The modules of this folder share one process and expect the built-in lab; a second copy of
    the library has its own installation, which reads KX4700_SIM_CONFIG on its first call.
    """
    copy = folder / "libkx4700sim-own.so"
    shutil.copyfile(library, copy)
    before = os.environ.get("KX4700_SIM_CONFIG")
    os.environ["KX4700_SIM_CONFIG"] = str(description)
    try:
        manager = pyvisa.ResourceManager(str(copy))
        manager.list_resources()
    finally:
        if before is None:
            del os.environ["KX4700_SIM_CONFIG"]
        else:
            os.environ["KX4700_SIM_CONFIG"] = before
    return manager
