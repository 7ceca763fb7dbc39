#pragma once
// The JSON text the module sends. The peer receives this text as it is, so
// its form is fixed to the character: no blanks anywhere; strings keep only
// letters, digits and ! $ ' ( ) * - . @ _ as they are and write everything
// else as an escape (\uXXXX with capital hex digits unless it has a short
// form); reals go out as quoted strings with two decimals ("245.50"); an
// object keeps its members in the order they were first added, and adding a
// key again (in any letter case) replaces the value where the key stands.

#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace rastro::json {

class Object;
class Array;

class Value {
public:
    enum class Kind { Null, Boolean, Integer, Real, String, Object, Array };

    Value() = default;                       // null
    Value(const Object &object);             // NOLINT: an object is a value
    Value(const Array &array);               // NOLINT: an array is a value

    static Value null() { return Value(); }
    static Value boolean(bool b);
    static Value integer(qint64 i);
    static Value real(double d);
    static Value string(const QString &s);

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool toBool() const;
    qint64 toInteger() const;
    double toReal() const;
    QString toString() const;               // the string of a String, else empty
    const Object &toObject() const;         // only for Kind::Object
    const Array &toArray() const;           // only for Kind::Array

    QString text() const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const Object>,
                 std::shared_ptr<const Array>>
        v_;
};

class Object {
public:
    void add(const QString &key, const Value &value);
    const Value *find(const QString &key) const;    // without regard to case
    bool contains(const QString &key) const { return find(key) != nullptr; }
    int size() const { return int(members_.size()); }
    bool isEmpty() const { return members_.empty(); }
    const std::vector<std::pair<QString, Value>> &members() const { return members_; }
    QString text() const;

private:
    std::vector<std::pair<QString, Value>> members_;
};

class Array {
public:
    void append(const Value &value) { values_.push_back(value); }
    int size() const { return int(values_.size()); }
    bool isEmpty() const { return values_.empty(); }
    const Value &at(int i) const { return values_.at(std::size_t(i)); }
    QString text() const;

private:
    std::vector<Value> values_;
};

// A string in its quoted, escaped form.
QString quoted(const QString &s);

// A real rounded to two decimals (half away from zero), with a point and no
// grouping, without the quotes: 245.5 -> 245.50, 0.756 -> 0.76, -3 -> -3.00.
QString realText(double d);

} // namespace rastro::json
