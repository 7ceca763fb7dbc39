#pragma once
// Reading JSON the peer sends (nlohmann/json, member order kept) and turning
// what was read back into text of the writer's form.

#include "platform/json/json_writer.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace rastro::json {

using Parsed = nlohmann::ordered_json;

// The text is not JSON, not the kind asked for, or lacks a member.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text nested deeper than kMaxDepth arrays and objects is refused with
// ParseError, as is every text that is not JSON.
Parsed parse(const QString &text);                  // throws ParseError
Parsed parseObject(const QString &text);            // an object, else ParseError
Parsed parseArray(const QString &text);             // an array, else ParseError

// The member of an object, or ParseError naming it.
const Parsed &member(const Parsed &object, const char *name);
// The member, or null when the object lacks it.
const Parsed *findMember(const Parsed &object, const char *name);

// A value as the writer would write it (reals as quoted two-decimal texts).
Value fromParsed(const Parsed &value);

// A value "read as text": a string's characters without quotes, an
// integer's digits, a real as the writer's quoted two-decimal form, true,
// false, null, and objects and arrays as the writer's text.
QString asText(const Parsed &value);

} // namespace rastro::json
