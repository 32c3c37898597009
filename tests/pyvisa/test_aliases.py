"""Aliases and expanded names as pyvisa sees them: a script opens an instrument by its alias, and
listings and resource information give the canonical names."""
import json

import pytest

from conftest import installation_of

BENCH = {
    "resources": [
        {"descriptor": "tcpip::10.0.0.7::INSTR", "alias": "gen", "device": {"idn": "Maker,G1,1,1.0"}},
        {"descriptor": "VXI::1::INSTR", "alias": "board"},
    ]
}


@pytest.fixture(scope="module")
def bench(library, tmp_path_factory):
    folder = tmp_path_factory.mktemp("aliases")
    description = folder / "bench.json"
    description.write_text(json.dumps(BENCH))
    manager = installation_of(library, folder, description)
    yield manager
    manager.close()


def test_listing_gives_canonical_names(bench):
    assert bench.list_resources() == ("TCPIP0::10.0.0.7::inst0::INSTR", "VXI0::1::INSTR")


def test_resource_info_of_an_alias(bench):
    info = bench.resource_info("gen")
    assert info.resource_name == "TCPIP0::10.0.0.7::inst0::INSTR"
    assert info.alias == "gen"
    assert info.interface_board_number == 0
    assert bench.resource_info("TCPIP0::10.0.0.7::inst0::INSTR").alias == "gen"


def test_open_by_alias(bench):
    generator = bench.open_resource("gen", read_termination="\n", write_termination="\n", timeout=200)
    try:
        assert generator.query("*IDN?") == "Maker,G1,1,1.0"
        assert generator.resource_name == "TCPIP0::10.0.0.7::inst0::INSTR"
    finally:
        generator.close()
    board = bench.open_resource("BOARD")
    try:
        assert board.resource_name == "VXI0::1::INSTR"
    finally:
        board.close()
