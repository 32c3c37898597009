"""Shared fixtures of the pyvisa tests.

Debian's python3-pyvisa loads the simulator library by path through its ctypes
backend, as it would load a vendor's VISA. The library comes from the
environment variable KX4700_SIM_LIBRARY (set by the ctest registration), so
`python3 -m pytest tests/pyvisa` also runs by hand once it is set.
"""
import os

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
