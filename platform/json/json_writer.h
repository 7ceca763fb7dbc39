#pragma once
// The JSON text the module sends. The peer receives this text as it is, so
// its form is fixed to the character: no blanks anywhere; strings keep only
// letters, digits and ! $ ' ( ) * - . @ _ as they are and write everything
// else as an escape (\uXXXX with capital hex digits unless it has a short
// form); reals go out as quoted strings with two decimals ("245.50"); an
// object keeps its members in the order they were first added, and adding a
// key again (in any letter case) replaces the value where the key stands.
//
// Arrays and objects nest at most kMaxDepth deep, when read and when built:
// writing and freeing a value recurse once per level, so a deeper one would
// end the process instead of raising an error.

#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace rastro::json {

constexpr int kMaxDepth = 512;

// Adding a value would nest arrays and objects deeper than kMaxDepth.
class DepthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    // Levels of arrays and objects: 0 for a scalar, 1 for "[]" or "[1]".
    int depth() const;

    QString text() const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const Object>,
                 std::shared_ptr<const Array>>
        v_;
};

class Object {
public:
    // Throws DepthError when the object would nest deeper than kMaxDepth.
    void add(const QString &key, const Value &value);
    const Value *find(const QString &key) const;    // without regard to case
    bool contains(const QString &key) const { return find(key) != nullptr; }
    int size() const { return int(members_.size()); }
    bool isEmpty() const { return members_.empty(); }
    const std::vector<std::pair<QString, Value>> &members() const { return members_; }
    int depth() const { return depth_; }
    QString text() const;

private:
    std::vector<std::pair<QString, Value>> members_;
    int depth_ = 1;
};

class Array {
public:
    // Throws DepthError when the array would nest deeper than kMaxDepth.
    void append(const Value &value);
    int size() const { return int(values_.size()); }
    bool isEmpty() const { return values_.empty(); }
    const Value &at(int i) const { return values_.at(std::size_t(i)); }
    int depth() const { return depth_; }
    QString text() const;

private:
    std::vector<Value> values_;
    int depth_ = 1;
};

// A string in its quoted, escaped form.
QString quoted(const QString &s);

// A real rounded to two decimals (half away from zero), with a point and no
// grouping, without the quotes: 245.5 -> 245.50, 0.756 -> 0.76, -3 -> -3.00.
QString realText(double d);

} // namespace rastro::json
