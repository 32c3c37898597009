"""visa.h against pyvisa's own table of the standard's values: every code, attribute, event and
parameter value the header defines and pyvisa knows has pyvisa's value."""
import os
import re

from pyvisa import constants

HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "include", "visa.h")
DEFINE = re.compile(r"^#define (VI_\w+) (.+)$")


def value_of(text, defined):
    text = text.replace("_VI_ERROR", "(-2147483648)").replace("(ViStatus)", "")
    text = re.sub(r"(0x[0-9A-Fa-f]+|\d+)U?L", r"\1", text)
    text = re.sub(r"\b(VI_\w+)\b", lambda m: str(defined[m.group(1)]), text)
    return eval(text, {"__builtins__": {}})


def test_header_values_are_the_standard_s():
    defined, wrong = {}, []
    # pyvisa's table holds the 64-bit identifiers: the header's 32-bit branches are left out.
    branch = []
    with open(HEADER) as header:
        for line in header:
            line = line.strip()
            if line.startswith("#if"):
                branch.append("KX_VISA_ENV_IS_64_BIT" in line)
            elif line.startswith("#else") and branch and branch[-1]:
                branch[-1] = None
            elif line.startswith("#endif") and branch:
                branch.pop()
            match = DEFINE.match(line)
            if not match or None in branch:
                continue
            try:
                defined[match.group(1)] = value_of(match.group(2), defined)
            except (KeyError, SyntaxError, NameError, TypeError):
                continue  # a macro that is no plain value
    for name, value in defined.items():
        standard = getattr(constants, name, None)
        if isinstance(standard, int) and (standard & 0xFFFFFFFF) != (value & 0xFFFFFFFF):
            wrong.append(f"{name}: {value:#x} is not {standard:#x}")
    assert len(defined) > 500
    assert wrong == []
