#ifndef KXTEST_DOCUMENTEDVALUES_H
#define KXTEST_DOCUMENTEDVALUES_H

#include "kx4700.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QRect>
#include <QString>

#include <array>

// Expected values written by hand into tests/fixtures from the tables of docs/,
// so that a test compares the code with what the user is told, not with a copy
// of the code's own constants.
namespace kxtest {

// The JSON object of a fixture file below tests/fixtures; a missing or
// malformed fixture ends the test program with a message.
QJsonObject fixtureJson(const QString &name);

// A documented number, written in JSON as a number or as a "0x..." text.
qint64 documentedNumber(const QJsonValue &value);

// {"x", "y", "width", "height"} as a rectangle.
QRect documentedRect(const QJsonValue &value);

using TrgGroupTable = std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT>;

// The demo description's trigger group records (model/demo-description.json);
// the groups not listed are all zero.
TrgGroupTable documentedDemoTriggerGroups();

} // namespace kxtest

#endif
