#pragma once
// A thin layer over the Firebird client's object interface: attachments,
// read-committed transactions that wait on locks, prepared statements with
// bound parameters and forward-only result sets with typed getters.
//
// Text crosses the connection in Windows-1252 and is QString on our side.
// NUMERIC and DECIMAL values are exact scaled integers, never doubles.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace sicom::db {

// An exact number: value * 10^scale (scale is 0 or negative, as Firebird keeps it).
struct Scaled {
    std::int64_t value = 0;
    int scale = 0;
    friend bool operator==(const Scaled&, const Scaled&) = default;
};

// The text a Windows workstation in Brazil would show for a number: decimal
// comma, no grouping, shortest form ("1234.50" gives "1234,5", "3.00" gives "3").
QString scaledToText(Scaled s);
QString doubleToText(double d);
// "DD/MM/YYYY", and for a timestamp " HH:MM:SS" after it unless the time is
// midnight. Written digit by digit: no locale, no time zone.
QString dateToText(const QDate& d);
QString timestampToText(const QDate& d, const QTime& t);
QString timestampToText(const QDateTime& t);

// A database error: the message of the server, the primary error code and
// the SQLCODE-like fields that callers may test.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, std::intptr_t code = 0, const QString& sqlState = {});
    QString message() const { return message_; }
    std::intptr_t code() const { return code_; }   // first isc_* code of the status vector
    QString sqlState() const { return sqlState_; }
private:
    QString message_;
    std::intptr_t code_;
    QString sqlState_;
};

// A parameter value bound to a "?" placeholder.
class Param {
public:
    using Storage = std::variant<std::monostate, std::int64_t, QString, Scaled, QDate, QDateTime, double, bool>;
    Param() = default;                       // NULL
    Param(std::nullptr_t) {}
    Param(int v) : v_(std::int64_t(v)) {}
    Param(long v) : v_(std::int64_t(v)) {}
    Param(long long v) : v_(std::int64_t(v)) {}
    Param(const QString& v) : v_(v) {}
    Param(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Param(Scaled v) : v_(v) {}
    // A null or invalid date binds NULL; a moment binds its calendar date and
    // time as they are (even one the local zone skips), NULL without a date.
    Param(const QDate& v) { if (v.isValid()) v_ = v; }
    Param(const QDateTime& v) { if (v.date().isValid()) v_ = v; }
    Param(double v) : v_(v) {}
    Param(bool v) : v_(v) {}
    const Storage& storage() const { return v_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
private:
    Storage v_;
};
using Params = std::vector<Param>;

// One column value of the current row.
class Value {
public:
    enum class Kind { Null, Text, Number, Double, Date, Time, Timestamp, Boolean, Bytes };
    Value() = default;
    static Value text(QString s) { Value v; v.kind_ = Kind::Text; v.text_ = std::move(s); return v; }
    static Value number(Scaled s) { Value v; v.kind_ = Kind::Number; v.num_ = s; return v; }
    static Value real(double d) { Value v; v.kind_ = Kind::Double; v.dbl_ = d; return v; }
    // Dates and times are kept as calendar values, never as a moment of the
    // local time zone: a date whose midnight the zone skips (the start of
    // daylight saving) is still that date.
    static Value date(QDate d) { Value v; v.kind_ = Kind::Date; v.date_ = d; return v; }
    static Value time(QTime t) { Value v; v.kind_ = Kind::Time; v.time_ = t; return v; }
    static Value timestamp(QDate d, QTime t) { Value v; v.kind_ = Kind::Timestamp; v.date_ = d; v.time_ = t; return v; }
    static Value timestamp(const QDateTime& t) { return timestamp(t.date(), t.time()); }
    static Value boolean(bool b) { Value v; v.kind_ = Kind::Boolean; v.bool_ = b; return v; }
    static Value bytes(QByteArray b) { Value v; v.kind_ = Kind::Bytes; v.bytes_ = std::move(b); return v; }

    // The row decoder's forms: text decoded from Windows-1252 bytes into the
    // buffer this value already holds (no allocation per cell when the text
    // is not shared), and NULL that keeps the buffer for the next row.
    void setCp1252Text(const char* data, qsizetype size);
    void setNull() { kind_ = Kind::Null; }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // The text the workstation would show; empty for NULL. CHAR values keep
    // their padding, as the database gives them.
    QString toText() const;
    // Integer value; throws DbError when the value is not a whole number.
    std::int64_t toInt() const;
    // Exact number; text is read in either notation ("1234,5" or "1234.5").
    Scaled toScaled() const;
    double toDouble() const;
    QDate toDate() const;
    // A local QDateTime built on demand (Time gives 01/01/1900 with the time).
    QDateTime toDateTime() const;
    bool toBool() const;
    QByteArray toBytes() const;

private:
    Kind kind_ = Kind::Null;
    QString text_;
    Scaled num_;
    double dbl_ = 0;
    QDate date_;
    QTime time_;
    bool bool_ = false;
    QByteArray bytes_;
};

class Connection;
class Transaction;

// A forward-only cursor. Rows are read one at a time with next().
class ResultSet {
public:
    ResultSet(ResultSet&&) noexcept;
    ResultSet& operator=(ResultSet&&) noexcept;
    ~ResultSet();

    bool next();                                  // false past the last row
    // Reads the remaining rows without decoding them and gives how many there
    // were (benchmarks time the engine's own fetch with it).
    std::int64_t discardRemaining();
    int columnCount() const;
    QString columnName(int i) const;              // alias, as the query names it
    bool isDateColumn(int i) const;               // a DATE or TIMESTAMP column
    int columnIndex(const QString& name) const;   // without regard to case; -1 when absent
    int columnIndex(const char* name) const;      // ASCII name, without regard to case; -1 when absent
    // The indexes of the named columns, looked up once per statement instead
    // of once per cell; throws DbError naming a column that is absent:
    //
    //     const auto [nempg, datae] = rs.columnIndexes("NEMPG", "DATAE");
    //     while (rs.next())
    //         use(rs[nempg].toText(), rs[datae].toDate());
    template <typename... Names>
    std::array<int, sizeof...(Names)> columnIndexes(const Names&... names) const
    {
        return {requireColumn(names)...};
    }
    const Value& operator[](int i) const;
    const Value& operator[](const QString& name) const;   // throws DbError when absent
    const Value& operator[](const char* name) const;
    void close();

    struct Impl;
private:
    friend class Statement;
    explicit ResultSet(std::unique_ptr<Impl> impl);
    int requireColumn(const QString& name) const;
    int requireColumn(const char* name) const;
    std::unique_ptr<Impl> d;
};

// A statement prepared once and run many times with different parameters.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    ResultSet query(const Params& params = {});
    // Runs a statement that returns no cursor; gives the rows it changed.
    std::int64_t execute(const Params& params = {});

    struct Impl;
private:
    friend class Transaction;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Read committed, record versions, waits on locks. Rolled back when destroyed
// without a commit.
class Transaction {
public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    Statement prepare(const QString& sql);
    ResultSet query(const QString& sql, const Params& params = {});
    std::int64_t execute(const QString& sql, const Params& params = {});
    // Runs DDL or any statement without parameters or results.
    void executeImmediate(const QString& sql);
    void commit();
    void rollback();
    bool isActive() const;

    struct Impl;
private:
    friend class Connection;
    explicit Transaction(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

struct ConnectParams {
    // A plain path opens the file with the embedded engine; "host:path" or
    // "host/port:path" goes to a server.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    QString charset = QStringLiteral("WIN1252");
    // When the embedded engine cannot open a local file because a server
    // holds it, connect through that server on localhost instead.
    bool fallBackToLocalServer = true;
    // The server tried then: "localhost", or "host/port".
    QString localServer = QStringLiteral("localhost");
    // Seconds a write transaction waits for a row that another transaction
    // holds before it fails (isLockConflict); 0 waits for ever.
    int lockTimeout = 0;
    // When set, the database's forced (synchronous) writes are switched on or
    // off as the connection opens; the setting stays with the database. A bulk
    // load switches them off and on again when it is done.
    std::optional<bool> forcedWrites;
};

// True when the error is a write that met a row held by another transaction
// (the wait timed out, or the other transaction changed the row first).
bool isLockConflict(const DbError& e);

// A statement that opened a cursor, with the values bound to it, as the
// connection recorded it (benchmarks replay them to time the bare reads).
struct RecordedQuery {
    QString sql;
    Params params;
};

// True when the database text names a server ("host:path"), not a local file
// (a Windows drive letter "C:" is a local file).
bool isServerPath(const QString& database);

class Connection {
public:
    static Connection open(const ConnectParams& params);
    // Creates an empty dialect-3 database with the given default character set.
    static Connection create(const ConnectParams& params, const QString& defaultCharset = QStringLiteral("WIN1252"),
                             int pageSize = 8192);

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    Transaction begin(bool readOnly = false);

    // Shortcuts on a read-only transaction that the connection keeps open for
    // reading (read committed sees every commit), and on a write transaction
    // committed after each statement.
    ResultSet query(const QString& sql, const Params& params = {});
    std::int64_t execute(const QString& sql, const Params& params = {});

    // While recording is on, every statement that opens a cursor on this
    // connection is kept with its parameters; takeRecorded() hands them over
    // in order and empties the record. Off by default.
    void setRecording(bool on);
    std::vector<RecordedQuery> takeRecorded();

    // The database the connection reached: the path given, or the localhost
    // server path when the fallback was taken.
    QString database() const;
    void close();

    struct Impl;
private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Runs a script of statements separated by ";" with isql's "SET TERM" to
// change the terminator (for procedure bodies); "--" and "/* */" comments are
// skipped. Each statement is committed before the next runs, so that later
// statements see the tables and procedures that earlier ones made.
void runScript(Connection& connection, const QString& script);
// Splits a script into statements, as runScript does.
QStringList splitScript(const QString& script);

} // namespace sicom::db
