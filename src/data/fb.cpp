/*
 * Wraps the Firebird OO API behind the db types. Connection owns an Attachment; Transaction and
 * Statement share a Tra that keeps the attachment alive, and a ResultSet keeps its transaction and
 * statement alive while its cursor is open. Each API call runs through guarded, which supplies a
 * status wrapper and turns FbException into DbError carrying the engine's text, first gds code and
 * SQLSTATE. Parameters are sent in an input message typed after the values held, and result
 * columns are decoded on first read into Value, which converts between text, scaled integers,
 * doubles, dates and booleans, writing decimals with a comma. Text crosses the API as
 * Windows-1252; splitScript and runScript run scripts one committed statement at a time.
 */
#include "data/fb.h"

#include "data/plataforma.h"
#include "data/traduz_erro.h"
#include "format/cp1252.h"
#include "format/helpers.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <QRegularExpression>

using namespace Firebird;

namespace sicom::db {
namespace {

IMaster* master()
{
    // Fetched once from the client library; every later call reuses the same master interface.
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() { return master()->getUtilInterface(); }

// The embedded engine keeps its lock files in FIREBIRD_LOCK; the default
// folder may not be writable for us, so a private one is chosen when unset.
// One that another user could reach is refused, naming it.
void ensureLockFolder()
{
    static std::once_flag once;
    // The variable is set before the first attachment only, and a value already in the environment
    // is left alone; if the lambda throws, call_once lets a later attach try again.
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
            try {
                qputenv("FIREBIRD_LOCK", QFile::encodeName(plataforma::pastaTravasFirebird()));
            } catch (const plataforma::PastaInsegura& e) {
                throw DbError(e.message());
            }
        }
    });
}

// The isc_* codes of a status vector, in order.
std::vector<intptr_t> gdsCodes(const intptr_t* v)
{
    std::vector<intptr_t> codes;
    // Entries are tag and value pairs, except isc_arg_cstring, which carries a length and a
    // pointer and so takes three slots; a null vector gives no codes.
    while (v && *v != isc_arg_end) {
        switch (*v) {
        case isc_arg_gds:
            codes.push_back(v[1]);
            v += 2;
            break;
        case isc_arg_cstring:
            v += 3;
            break;
        default:
            v += 2;
            break;
        }
    }
    return codes;
}

[[noreturn]] void raise(const FbException& e)
{
    IStatus* st = e.getStatus();
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, st);
    const intptr_t* v = st->getErrors();
    intptr_t code = 0;
    // The code kept is the first gds code, and only when the vector starts with one; otherwise 0.
    if (v && v[0] == isc_arg_gds)
        code = v[1];
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, v);
    // A connection lost half way is said in the user's words; the engine's
    // own text names a network operation.
    if (const std::optional<QString> perdida = textoConexaoPerdida(gdsCodes(v)))
        throw DbError(*perdida, code, QString::fromLatin1(state));
    // The engine's text is formatted in Windows-1252, so it is decoded as such before trimming.
    throw DbError(fromCp1252(buf, qsizetype(std::strlen(buf))).trimmed(), code, QString::fromLatin1(state));
}

template <typename F>
auto guarded(F&& f)
{
    struct Holder {
        // A status is taken per call, and Holder's destructor disposes of it on every exit, throws
        // included.
        ThrowStatusWrapper s{master()->getStatus()};
        ~Holder() { s.dispose(); }
    } h;
    try {
        // The return type is f's; a DbError thrown inside f passes through unchanged, since only
        // FbException is translated.
        return f(h.s);
    } catch (const FbException& e) {
        raise(e);
    }
}

// Releases a reference-counted interface when the last owner lets go.
template <typename T>
std::shared_ptr<T> share(T* p)
{
    // The deleter tolerates null, so an API call that returned no interface still yields an empty
    // but valid pointer.
    return std::shared_ptr<T>(p, [](T* q) { if (q) q->release(); });
}

struct Attachment {
    // Shared by the Connection and every Tra started on it; detached when the last owner lets go.
    IAttachment* att = nullptr;
    QString database;
    int lockTimeout = 0;   // seconds, for write transactions
    // While on, Statement::query appends each SQL text with its parameters to recorded.
    bool recording = false;
    std::vector<RecordedQuery> recorded;
    ~Attachment()
    {
        if (!att)
            return;
        ThrowStatusWrapper status(master()->getStatus());
        try {
            // A successful detach also frees the interface; release is called only when detach
            // throws, so the handle is never leaked or freed twice.
            att->detach(&status);
        } catch (const FbException&) {
            att->release();
        }
        status.dispose();
    }
};

struct Tra {
    // Holding the attachment here keeps it attached while any transaction, statement or result set
    // made on it lives.
    std::shared_ptr<Attachment> att;
    ITransaction* tra = nullptr;   // null once committed or rolled back
    ~Tra()
    {
        if (!tra)
            return;
        ThrowStatusWrapper status(master()->getStatus());
        try {
            // A transaction still open when its last owner goes is rolled back, so a Transaction
            // dropped without commit undoes its work.
            tra->rollback(&status);
        } catch (const FbException&) {
            tra->release();
        }
        status.dispose();
    }
};

// ISC_DATE counts days from 17 November 1858 (the modified Julian day).
constexpr qint64 kJulianDayOfIscDate0 = 2400001;

QDate decodeDate(ISC_DATE d)
{
    // ISC_DATE 0 gives Julian day 2400001, that is 17 November 1858; negative values reach earlier
    // dates.
    return QDate::fromJulianDay(qint64(d) + kJulianDayOfIscDate0);
}

ISC_DATE encodeDate(const QDate& d)
{
    return ISC_DATE(d.toJulianDay() - kJulianDayOfIscDate0);
}

// ISC_TIME counts ten-thousandths of a second from midnight.
QTime decodeTime(ISC_TIME t)
{
    // One millisecond is ten units, so 12345 gives 1234 ms; the tenths of a millisecond are
    // dropped.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

ISC_TIME encodeTime(const QTime& t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

std::int64_t pow10(int n)
{
    // n of 0 or less gives 1.
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Reads a whole blob. Text blobs arrive in the connection's character set.
QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id)
{
    return guarded([&](ThrowStatusWrapper& st) {
        IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
        QByteArray out;
        char buf[32768];
        for (;;) {
            unsigned len = 0;
            // RESULT_SEGMENT means the buffer filled before the segment ended, and the rest comes
            // in the next call; the loop ends on any other result, normally no more data.
            const int r = blob->getSegment(&st, sizeof buf, buf, &len);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                out.append(buf, len);
            else
                break;
        }
        blob->close(&st);
        return out;
    });
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const QByteArray& data)
{
    return guarded([&](ThrowStatusWrapper& st) {
        ISC_QUAD id{};
        IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
        // Written in 32 KiB segments; empty data creates an empty blob whose id is still returned.
        for (qsizetype off = 0; off < data.size(); off += 32768) {
            const auto n = unsigned(std::min<qsizetype>(32768, data.size() - off));
            blob->putSegment(&st, n, data.constData() + off);
        }
        blob->close(&st);
        return id;
    });
}

// Input message built from our values: each parameter gets the type of the
// value we hold, and the server converts it to the column's type.
struct InputMessage {
    std::shared_ptr<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;

    void build(IMessageMetadata* stmtMeta, IAttachment* att, ITransaction* tra, const Params& params)
    {
        guarded([&](ThrowStatusWrapper& st) {
            // A count that differs from the parameters given is refused before any metadata is
            // built.
            const unsigned n = stmtMeta->getCount(&st);
            if (n != params.size())
                throw DbError(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(n).arg(params.size()));
            // With no parameters both stay empty, and the callers then pass null for the message.
            if (n == 0) {
                meta.reset();
                buffer.clear();
                return;
            }
            std::vector<QByteArray> texts(n);
            IMetadataBuilder* b = stmtMeta->getBuilder(&st);
            for (unsigned i = 0; i < n; ++i) {
                // The statement's own type is kept for nulls and tells whether a text goes to a
                // blob column.
                const unsigned original = stmtMeta->getType(&st, i);
                std::visit([&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>) {
                        // The low bit marks a field nullable; a null keeps the statement's type
                        // and its zeroed bytes.
                        b->setType(&st, i, original | 1);
                    } else if constexpr (std::is_same_v<T, std::int64_t>) {
                        b->setType(&st, i, SQL_INT64 | 1);
                        b->setLength(&st, i, 8);
                        b->setScale(&st, i, 0);
                    } else if constexpr (std::is_same_v<T, Scaled>) {
                        b->setType(&st, i, SQL_INT64 | 1);
                        b->setLength(&st, i, 8);
                        b->setScale(&st, i, v.scale);
                    } else if constexpr (std::is_same_v<T, QString>) {
                        // Converted once here and reused when the buffer is filled; characters
                        // outside Windows-1252 are lost.
                        texts[i] = toCp1252Lossy(v);
                        if ((original & ~1u) == SQL_BLOB) {
                            b->setType(&st, i, SQL_BLOB | 1);
                        } else {
                            b->setType(&st, i, SQL_VARYING | 1);
                            // At least one byte is declared so an empty text still has a field;
                            // its stored length is 0.
                            b->setLength(&st, i, unsigned(std::max<qsizetype>(1, texts[i].size())));
                        }
                    } else if constexpr (std::is_same_v<T, QDate>) {
                        b->setType(&st, i, SQL_TYPE_DATE | 1);
                        b->setLength(&st, i, 4);
                    } else if constexpr (std::is_same_v<T, QDateTime>) {
                        b->setType(&st, i, SQL_TIMESTAMP | 1);
                        b->setLength(&st, i, 8);
                    } else if constexpr (std::is_same_v<T, double>) {
                        b->setType(&st, i, SQL_DOUBLE | 1);
                        b->setLength(&st, i, 8);
                        b->setScale(&st, i, 0);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        b->setType(&st, i, SQL_BOOLEAN | 1);
                        b->setLength(&st, i, 1);
                    }
                }, params[i].storage());
            }
            // The built metadata is owned by meta; the builder is released once it has produced
            // it.
            meta = share(b->getMetadata(&st));
            b->release();
            IMessageMetadata* m = meta.get();
            // Zero-filled, so nulls and unused bytes are zero.
            buffer.assign(m->getMessageLength(&st), 0);
            for (unsigned i = 0; i < n; ++i) {
                unsigned char* field = buffer.data() + m->getOffset(&st, i);
                auto* nullFlag = reinterpret_cast<short*>(buffer.data() + m->getNullOffset(&st, i));
                *nullFlag = params[i].isNull() ? -1 : 0;
                std::visit([&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int64_t>) {
                        std::memcpy(field, &v, 8);
                    } else if constexpr (std::is_same_v<T, Scaled>) {
                        std::memcpy(field, &v.value, 8);
                    } else if constexpr (std::is_same_v<T, QString>) {
                        // The blob is created in the statement's transaction before the statement
                        // runs, and its id goes into the field.
                        if ((m->getType(&st, i) & ~1u) == SQL_BLOB) {
                            const ISC_QUAD id = writeBlob(att, tra, texts[i]);
                            std::memcpy(field, &id, sizeof id);
                        } else {
                            // VARYING layout: a two-byte length, then the bytes.
                            const auto len = static_cast<unsigned short>(texts[i].size());
                            std::memcpy(field, &len, 2);
                            std::memcpy(field + 2, texts[i].constData(), len);
                        }
                    } else if constexpr (std::is_same_v<T, QDate>) {
                        const ISC_DATE d = encodeDate(v);
                        std::memcpy(field, &d, 4);
                    } else if constexpr (std::is_same_v<T, QDateTime>) {
                        ISC_TIMESTAMP ts;
                        ts.timestamp_date = encodeDate(v.date());
                        ts.timestamp_time = encodeTime(v.time());
                        // Date and time are encoded separately into the engine's timestamp pair.
                        std::memcpy(field, &ts, sizeof ts);
                    } else if constexpr (std::is_same_v<T, double>) {
                        std::memcpy(field, &v, 8);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        *field = v ? 1 : 0;
                    }
                }, params[i].storage());
            }
        });
    }
};

} // namespace

// ---------------------------------------------------------------- texts

QString scaledToText(Scaled s)
{
    const bool negative = s.value < 0;
    // Work on the magnitude as unsigned so that INT64_MIN is safe.
    std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(s.value) : std::uint64_t(s.value);
    // {12345, -2} gives "123,45"; {1200, -2} gives "12", the trailing zeros dropped with the
    // comma; {7, 2} gives "700".
    QString digits = QString::number(mag);
    int places = -s.scale;
    if (places > 0) {
        if (digits.size() <= places)
            digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
        QString intPart = digits.left(digits.size() - places);
        QString frac = digits.mid(digits.size() - places);
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        digits = frac.isEmpty() ? intPart : intPart + QLatin1Char(',') + frac;
    } else if (places < 0) {
        digits += QString(-places, QLatin1Char('0'));
    }
    if (negative && digits != QLatin1String("0"))
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString doubleToText(double d)
{
    // Fifteen significant digits; an exponent form is rewritten in fixed notation and its trailing
    // zeros trimmed, so 1e-5 gives "0,00001" and 1.5 gives "1,5".
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(d, 'f', 15);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString dateToText(const QDate& d)
{
    return EscreveData(d, u'/');
}

QString timestampToText(const QDate& d, const QTime& t)
{
    // Midnight or an invalid time prints the date alone.
    if (!t.isValid() || t == QTime(0, 0))
        return dateToText(d);
    return dateToText(d) + QLatin1Char(' ') + EscreveHora(t);
}

QString timestampToText(const QDateTime& t)
{
    return timestampToText(t.date(), t.time());
}

// ---------------------------------------------------------------- errors

DbError::DbError(const QString& message, std::intptr_t code, const QString& sqlState)
    : std::runtime_error(message.toStdString()), message_(message), code_(code), sqlState_(sqlState)
{
}

// ---------------------------------------------------------------- values

void Value::setCp1252Text(const char* data, qsizetype size)
{
    kind_ = Kind::Text;
    // Marks the value as text before decoding the bytes into it.
    decodeCp1252Into(text_, data, size);
}

QString Value::toText() const
{
    // Booleans print as "True"/"False", and a null prints as an empty string.
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Text: return text_;
    case Kind::Number: return scaledToText(num_);
    case Kind::Double: return doubleToText(dbl_);
    case Kind::Date: return dateToText(date_);
    case Kind::Time: return EscreveHora(time_);
    case Kind::Timestamp: return timestampToText(date_, time_);
    case Kind::Boolean: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Bytes: return fromCp1252(bytes_);
    }
    return {};
}

Scaled Value::toScaled() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Number: return num_;
    case Kind::Boolean: return {bool_ ? 1 : 0, 0};
    case Kind::Double: {
        // Ten decimal places are more than any double that came from a money column carries.
        const double scaled = std::round(dbl_ * 1e10);
        if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
            throw DbError(QStringLiteral("Valor fora do intervalo: %1").arg(doubleToText(dbl_)));
        Scaled s{std::int64_t(scaled), -10};
        while (s.scale < 0 && s.value % 10 == 0) {
            s.value /= 10;
            ++s.scale;
        }
        return s;
    }
    case Kind::Text: {
        // " -12,50 " gives {-1250, -2}. Comma and dot are both the decimal sign, but only one may
        // appear, so "1.234,5" is refused; empty text or a sign alone is refused too.
        const QString t = text_.trimmed();
        bool neg = false;
        qsizetype i = 0;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            neg = t[i++] == QLatin1Char('-');
        std::int64_t v = 0;
        int scale = 0;
        bool seenSep = false, seenDigit = false;
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c.isDigit()) {
                // Refuses one step before the int64 limit could be passed, even when the next
                // digit would still fit.
                if (v > (INT64_MAX - 9) / 10)
                    throw DbError(QStringLiteral("Número fora do intervalo: %1").arg(text_));
                v = v * 10 + c.digitValue();
                seenDigit = true;
                if (seenSep)
                    --scale;
            } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !seenSep) {
                seenSep = true;
            } else {
                throw DbError(QStringLiteral("'%1' não é um número válido").arg(text_));
            }
        }
        if (!seenDigit)
            throw DbError(QStringLiteral("'%1' não é um número válido").arg(text_));
        return {neg ? -v : v, scale};
    }
    // Dates, times, timestamps and bytes are not numbers and raise DbError.
    default:
        throw DbError(QStringLiteral("'%1' não é um número válido").arg(toText()));
    }
}

std::int64_t Value::toInt() const
{
    // A null reads as 0.
    if (kind_ == Kind::Null)
        return 0;
    Scaled s = toScaled();
    // {1200, -2} gives 12, while {1250, -2} raises because the decimals are not zero; {7, 2} gives
    // 700.
    while (s.scale < 0) {
        if (s.value % 10 != 0)
            throw DbError(QStringLiteral("'%1' não é um número inteiro").arg(toText()));
        s.value /= 10;
        ++s.scale;
    }
    if (s.scale > 0)
        s.value *= pow10(s.scale);
    return s.value;
}

double Value::toDouble() const
{
    if (kind_ == Kind::Double)
        return dbl_;
    if (kind_ == Kind::Null)
        return 0;
    const Scaled s = toScaled();
    // {12345, -2} gives 123.45; text that is not a number raises through toScaled.
    return double(s.value) * std::pow(10.0, s.scale);
}

QDate Value::toDate() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Date:
    case Kind::Timestamp: return date_;
    case Kind::Text: {
        // Text is read as day/month/year, with slashes first and dots second; a timestamp's time
        // is dropped.
        QDate d = QDate::fromString(text_.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text_.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' não é uma data válida").arg(text_));
        return d;
    }
    default:
        throw DbError(QStringLiteral("'%1' não é uma data válida").arg(toText()));
    }
}

QDateTime Value::toDateTime() const
{
    if (kind_ == Kind::Date || kind_ == Kind::Timestamp)
        return QDateTime(date_, kind_ == Kind::Date ? QTime(0, 0) : time_);
    if (kind_ == Kind::Time)
        return QDateTime(QDate(1900, 1, 1), time_);
    if (kind_ == Kind::Null)
        return {};
    // Text goes through toDate at midnight, so an invalid date raises.
    return QDateTime(toDate(), QTime(0, 0));
}

bool Value::toBool() const
{
    switch (kind_) {
    case Kind::Null: return false;
    case Kind::Boolean: return bool_;
    case Kind::Text: {
        const QString t = text_.trimmed().toUpper();
        // Only "S", "T", "TRUE" and "1" read as true, in any case; "N", "0" and any other text
        // read as false.
        return t == QLatin1String("S") || t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1");
    }
    // Numbers are true when not zero; dates, times and bytes raise through toScaled.
    default: return toScaled().value != 0;
    }
}

QByteArray Value::toBytes() const
{
    if (kind_ == Kind::Bytes)
        return bytes_;
    // Anything that is not raw bytes is rendered as text and encoded as Windows-1252.
    return toCp1252Lossy(toText());
}

// ---------------------------------------------------------------- result set

struct ResultSet::Impl {
    // The transaction and statement are shared so they stay alive, and the blob reads stay
    // possible, as long as the result set exists.
    std::shared_ptr<Tra> tra;
    std::shared_ptr<IStatement> stmt;
    IResultSet* rs = nullptr;
    std::shared_ptr<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
    struct Column {
        QString name;
        QByteArray upperName;   // ASCII upper case, for look-ups by a C string
        unsigned type, subType, length, offset, nullOffset;
        int scale;
    };
    std::vector<Column> columns;
    QHash<QString, int> byName;   // upper-cased alias -> first column with it
    std::vector<Value> row;
    std::vector<std::uint64_t> decodedAt;   // the row number each column was last decoded for
    // It starts at 0 like every decodedAt entry, so a column read before the first next() returns
    // its default Value without decoding.
    std::uint64_t rowNumber = 0;            // rows fetched so far
    bool atEnd = false;

    // The destructor body runs before the members go, so the cursor is closed while its statement
    // and transaction are still held.
    ~Impl() { closeCursor(); }

    void closeCursor()
    {
        // Calling again after closing does nothing; a failed close releases the handle instead.
        if (!rs)
            return;
        ThrowStatusWrapper status(master()->getStatus());
        try {
            rs->close(&status);
        } catch (const FbException&) {
            rs->release();
        }
        status.dispose();
        rs = nullptr;
    }

    void describe()
    {
        guarded([&](ThrowStatusWrapper& st) {
            IMessageMetadata* m = meta.get();
            const unsigned n = m->getCount(&st);
            buffer.assign(m->getMessageLength(&st), 0);
            columns.resize(n);
            row.resize(n);
            // Zero matches rowNumber before the first fetch, so nothing is decoded until next()
            // has run.
            decodedAt.assign(n, 0);
            for (unsigned i = 0; i < n; ++i) {
                Column& c = columns[i];
                const char* alias = m->getAlias(&st, i);
                c.name = fromCp1252(alias, qsizetype(std::strlen(alias)));
                // The nullable bit is stripped so the switch in decodeColumn sees the bare type.
                c.type = m->getType(&st, i) & ~1u;
                c.subType = unsigned(m->getSubType(&st, i));
                c.length = m->getLength(&st, i);
                c.scale = m->getScale(&st, i);
                c.offset = m->getOffset(&st, i);
                c.nullOffset = m->getNullOffset(&st, i);
                const QString key = c.name.toUpper();
                c.upperName = key.toLatin1();
                // With two columns aliased "ID", the name finds the first.
                if (!byName.contains(key))
                    byName.insert(key, int(i));
            }
        });
    }

    // A column is decoded from the fetched message when it is first read in
    // the current row: columns a generator never reads cost nothing.
    const Value& value(size_t i)
    {
        if (i >= columns.size())
            throw DbError(QStringLiteral("Coluna %1 fora da consulta").arg(i));
        // Each next() bumps rowNumber, which invalidates every decoded value of the previous row
        // at once.
        if (decodedAt[i] != rowNumber) {
            decodeColumn(i);
            decodedAt[i] = rowNumber;
        }
        return row[i];
    }

    void decodeColumn(size_t i)
    {
        const unsigned char* b = buffer.data();
        const Column& c = columns[i];
        // The null indicator is checked before the field is read; any nonzero value means null.
        if (*reinterpret_cast<const short*>(b + c.nullOffset)) {
            row[i].setNull();
            return;
        }
        const unsigned char* f = b + c.offset;
        switch (c.type) {
        case SQL_TEXT:
            // CHAR fields keep their blank padding; callers trim, as CdsCliente does.
            row[i].setCp1252Text(reinterpret_cast<const char*>(f), c.length);
            break;
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, f, 2);
            row[i].setCp1252Text(reinterpret_cast<const char*>(f + 2), len);
            break;
        }
        case SQL_SHORT: {
            std::int16_t v;
            std::memcpy(&v, f, 2);
            // The scale comes from the metadata: a NUMERIC(15,2) holding 12345 becomes {12345,
            // -2}, printed as "123,45".
            row[i] = Value::number({v, c.scale});
            break;
        }
        case SQL_LONG: {
            std::int32_t v;
            std::memcpy(&v, f, 4);
            row[i] = Value::number({v, c.scale});
            break;
        }
        case SQL_INT64: {
            std::int64_t v;
            std::memcpy(&v, f, 8);
            row[i] = Value::number({v, c.scale});
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, f, 4);
            row[i] = Value::real(v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, f, 8);
            row[i] = Value::real(v);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE v;
            std::memcpy(&v, f, 4);
            row[i] = Value::date(decodeDate(v));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME v;
            std::memcpy(&v, f, 4);
            row[i] = Value::time(decodeTime(v));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP v;
            std::memcpy(&v, f, sizeof v);
            row[i] = Value::timestamp(decodeDate(v.timestamp_date), decodeTime(v.timestamp_time));
            break;
        }
        case SQL_BOOLEAN:
            row[i] = Value::boolean(*f != 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, f, sizeof id);
            // The blob is read while the column is decoded, through the result set's own
            // transaction.
            QByteArray data = readBlob(tra->att->att, tra->tra, id);
            // Subtype 1 is text and is decoded from Windows-1252; any other subtype stays raw
            // bytes.
            row[i] = c.subType == 1 ? Value::text(fromCp1252(data)) : Value::bytes(std::move(data));
            break;
        }
        default:
            // The message names the column and the engine's type number.
            throw DbError(QStringLiteral("Tipo de coluna não suportado (%1) em %2").arg(c.type).arg(c.name));
        }
    }
};

ResultSet::ResultSet(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
ResultSet::~ResultSet() = default;

bool ResultSet::next()
{
    if (!d->rs || d->atEnd)
        return false;
    // Each fetch overwrites the buffer, so values of the previous row must be copied out before
    // the next call.
    const int r = guarded([&](ThrowStatusWrapper& st) { return d->rs->fetchNext(&st, d->buffer.data()); });
    if (r != IStatus::RESULT_OK) {
        d->atEnd = true;
        // The cursor is closed as soon as the rows run out, and every later call gives false.
        d->closeCursor();
        return false;
    }
    ++d->rowNumber;
    return true;
}

std::int64_t ResultSet::discardRemaining()
{
    std::int64_t n = 0;
    while (d->rs && !d->atEnd) {
        // Rows are fetched and counted without decoding any column.
        const int r = guarded([&](ThrowStatusWrapper& st) { return d->rs->fetchNext(&st, d->buffer.data()); });
        if (r != IStatus::RESULT_OK) {
            d->atEnd = true;
            d->closeCursor();
            break;
        }
        ++n;
    }
    return n;
}

int ResultSet::columnCount() const { return int(d->columns.size()); }
QString ResultSet::columnName(int i) const { return d->columns.at(size_t(i)).name; }

bool ResultSet::isDateColumn(int i) const
{
    const unsigned type = d->columns.at(size_t(i)).type;
    return type == SQL_TYPE_DATE || type == SQL_TIMESTAMP;
}

int ResultSet::columnIndex(const QString& name) const
{
    // -1 when no column has that alias, in any case.
    return d->byName.value(name.toUpper(), -1);
}

int ResultSet::columnIndex(const char* name) const
{
    // Compared in place, without building a text per call.
    for (size_t i = 0; i < d->columns.size(); ++i) {
        const QByteArray& upper = d->columns[i].upperName;
        const char* p = name;
        qsizetype k = 0;
        // "valor" matches "VALOR"; the scan goes in column order, so the first column with the
        // alias wins, as in byName.
        while (k < upper.size() && *p) {
            char c = *p;
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c != upper[k])
                break;
            ++p;
            ++k;
        }
        if (k == upper.size() && !*p)
            return int(i);
    }
    return -1;
}

int ResultSet::requireColumn(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado na consulta").arg(name));
    return i;
}

int ResultSet::requireColumn(const char* name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado na consulta").arg(QLatin1String(name)));
    return i;
}

const Value& ResultSet::operator[](int i) const
{
    // Checked here because the cast to size_t would turn a negative index into a huge one.
    if (i < 0)
        throw DbError(QStringLiteral("Coluna %1 fora da consulta").arg(i));
    return d->value(size_t(i));
}

const Value& ResultSet::operator[](const QString& name) const
{
    return d->value(size_t(requireColumn(name)));
}

const Value& ResultSet::operator[](const char* name) const
{
    return d->value(size_t(requireColumn(name)));
}

// Closes only the cursor; the transaction stays open.
void ResultSet::close() { d->closeCursor(); }

// ---------------------------------------------------------------- statement

struct Statement::Impl {
    std::shared_ptr<Tra> tra;
    QString sql;
    std::shared_ptr<IStatement> stmt;
    std::shared_ptr<IMessageMetadata> inMeta, outMeta;
    InputMessage input;
};

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

ResultSet Statement::query(const Params& params)
{
    // A committed or rolled-back transaction is refused before anything is sent.
    if (!d->tra->tra)
        throw DbError(QStringLiteral("Transação encerrada"));
    // Blob parameters are written in this transaction before the cursor opens.
    d->input.build(d->inMeta.get(), d->tra->att->att, d->tra->tra, params);
    if (d->tra->att->recording)
        d->tra->att->recorded.push_back({d->sql, params});
    auto r = std::make_unique<ResultSet::Impl>();
    r->tra = d->tra;
    r->stmt = d->stmt;
    r->meta = d->outMeta;
    // Columns are described before the cursor opens, so the buffer fetchNext fills already has the
    // output message's length.
    r->describe();
    r->rs = guarded([&](ThrowStatusWrapper& st) {
        return d->stmt->openCursor(&st, d->tra->tra, d->input.meta.get(), d->input.buffer.empty() ? nullptr : d->input.buffer.data(),
                                   d->outMeta.get(), 0);
    });
    return ResultSet(std::move(r));
}

std::int64_t Statement::execute(const Params& params)
{
    if (!d->tra->tra)
        throw DbError(QStringLiteral("Transação encerrada"));
    d->input.build(d->inMeta.get(), d->tra->att->att, d->tra->tra, params);
    // The output buffer is given only when the statement has output columns, as the API needs one
    // for them; the count returned is the records affected.
    return guarded([&](ThrowStatusWrapper& st) -> std::int64_t {
        std::vector<unsigned char> out;
        IMessageMetadata* outMeta = nullptr;
        // EXECUTE PROCEDURE and INSERT ... RETURNING give one row of output.
        if (d->outMeta && d->outMeta->getCount(&st) > 0) {
            outMeta = d->outMeta.get();
            out.assign(outMeta->getMessageLength(&st), 0);
        }
        d->stmt->execute(&st, d->tra->tra, d->input.meta.get(), d->input.buffer.empty() ? nullptr : d->input.buffer.data(),
                         outMeta, out.empty() ? nullptr : out.data());
        return std::int64_t(d->stmt->getAffectedRecords(&st));
    });
}

// ---------------------------------------------------------------- transaction

struct Transaction::Impl {
    std::shared_ptr<Tra> tra;
};

Transaction::Transaction(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

// False for a moved-from transaction as well as for one already committed or rolled back.
bool Transaction::isActive() const { return d && d->tra && d->tra->tra; }

Statement Transaction::prepare(const QString& sql)
{
    if (!isActive())
        throw DbError(QStringLiteral("Transação encerrada"));
    auto s = std::make_unique<Statement::Impl>();
    s->tra = d->tra;
    s->sql = sql;
    guarded([&](ThrowStatusWrapper& st) {
        // The SQL is sent in Windows-1252, dialect 3, with its metadata fetched at prepare time.
        const QByteArray text = toCp1252Lossy(sql);
        s->stmt = share(d->tra->att->att->prepare(&st, d->tra->tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6,
                                                  IStatement::PREPARE_PREFETCH_METADATA));
        s->inMeta = share(s->stmt->getInputMetadata(&st));
        s->outMeta = share(s->stmt->getOutputMetadata(&st));
    });
    return Statement(std::move(s));
}

ResultSet Transaction::query(const QString& sql, const Params& params)
{
    // Prepared anew on every call; the ResultSet keeps the statement alive after the temporary
    // Statement goes.
    return prepare(sql).query(params);
}

std::int64_t Transaction::execute(const QString& sql, const Params& params)
{
    return prepare(sql).execute(params);
}

void Transaction::executeImmediate(const QString& sql)
{
    // Runs without parameters or output, as runScript does for each statement.
    if (!isActive())
        throw DbError(QStringLiteral("Transação encerrada"));
    guarded([&](ThrowStatusWrapper& st) {
        const QByteArray text = toCp1252Lossy(sql);
        d->tra->att->att->execute(&st, d->tra->tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr,
                                  nullptr);
    });
}

void Transaction::commit()
{
    if (!isActive())
        throw DbError(QStringLiteral("Transação encerrada"));
    guarded([&](ThrowStatusWrapper& st) { d->tra->tra->commit(&st); });
    // The handle is cleared only after a successful commit, so after a failure ~Tra still rolls
    // the transaction back.
    d->tra->tra = nullptr;
}

void Transaction::rollback()
{
    // Unlike commit, rolling back an ended transaction is quietly a no-op.
    if (!isActive())
        return;
    guarded([&](ThrowStatusWrapper& st) { d->tra->tra->rollback(&st); });
    d->tra->tra = nullptr;
}

// ---------------------------------------------------------------- connection

struct Connection::Impl {
    std::shared_ptr<Attachment> att;
    // The read-only transaction shared by every Connection::query call.
    std::unique_ptr<Transaction> reader;

    Transaction& readTransaction();
};

namespace {

bool isWindowsDrive(const QString& path)
{
    // "C:", "C:\\x" and "C:/x" are drives; "C:x" is not, so isServerPath reads it as server "C".
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() &&
           (path.size() == 2 || path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
}

std::shared_ptr<Attachment> attach(const ConnectParams& p, const QString& database, const char* providers, bool create,
                                   const QString& defaultCharset, int pageSize)
{
    ensureLockFolder();
    auto a = std::make_shared<Attachment>();
    a->database = database;
    a->lockTimeout = p.lockTimeout;
    guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        // The parameter block is disposed of on every exit from the lambda, a throw included.
        struct Dispose { IXpbBuilder* b; ~Dispose() { b->dispose(); } } disposeDpb{dpb};
        dpb->insertString(&st, isc_dpb_user_name, toCp1252Lossy(p.user).constData());
        if (!p.password.isEmpty())
            dpb->insertString(&st, isc_dpb_password, toCp1252Lossy(p.password).constData());
        if (!p.role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, toCp1252Lossy(p.role).constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
        // The provider list restricts the attachment to the network client ("Remote") or the
        // embedded engine ("Engine12").
        if (providers)
            dpb->insertString(&st, isc_dpb_config, (QByteArray("Providers=") + providers).constData());
        // Forced writes are sent only when the caller set them either way.
        if (p.forcedWrites)
            dpb->insertInt(&st, isc_dpb_force_write, *p.forcedWrites ? 1 : 0);
        // Encoded the way Qt encodes local file names.
        const QByteArray path = QFile::encodeName(database);
        IProvider* prov = master()->getDispatcher();
        struct Release { IProvider* p; ~Release() { p->release(); } } releaseProvider{prov};
        // A new database gets the page size, dialect 3 and the default character set given by the
        // caller.
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, defaultCharset.toLatin1().constData());
            a->att = prov->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } else {
            a->att = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        }
    });
    return a;
}

std::shared_ptr<Tra> startTransaction(const std::shared_ptr<Attachment>& att, bool readOnly)
{
    auto t = std::make_shared<Tra>();
    t->att = att;
    // Read committed with record versions and waiting on locks, read-only or read-write as asked.
    std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                                      static_cast<unsigned char>(readOnly ? isc_tpb_read : isc_tpb_write)};
    if (!readOnly && att->lockTimeout > 0) {
        // A write waits so long for a row another transaction holds, never for ever.
        const auto s = static_cast<std::uint32_t>(att->lockTimeout);
        // Four bytes, low byte first: 10 seconds gives 10, 0, 0, 0.
        tpb.insert(tpb.end(), {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(s), static_cast<unsigned char>(s >> 8),
                               static_cast<unsigned char>(s >> 16), static_cast<unsigned char>(s >> 24)});
    }
    t->tra = guarded([&](ThrowStatusWrapper& st) { return att->att->startTransaction(&st, unsigned(tpb.size()), tpb.data()); });
    return t;
}

// Errors that mean another engine (a running server) holds the file.
bool heldByAnotherEngine(const DbError& e)
{
    // Matched on lower-cased substrings of the engine's text; "permission denied" counts as well.
    const QString m = e.message().toLower();
    return m.contains(QLatin1String("lock")) || m.contains(QLatin1String("another engine")) ||
           m.contains(QLatin1String("temporarily unavailable")) || m.contains(QLatin1String("resource busy")) ||
           m.contains(QLatin1String("permission denied"));
}

} // namespace

bool isLockConflict(const DbError& e)
{
    const std::intptr_t c = e.code();
    return c == isc_lock_timeout || c == isc_lock_conflict || c == isc_deadlock || c == isc_update_conflict;
}

Transaction& Connection::Impl::readTransaction()
{
    // Started on first use and restarted whenever the previous one has ended.
    if (!reader || !reader->isActive())
        reader = std::make_unique<Transaction>(Transaction(std::make_unique<Transaction::Impl>(Transaction::Impl{startTransaction(att, true)})));
    return *reader;
}

bool isServerPath(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // "srv:/d/x.fdb" is a server path; "C:\\x.fdb", "x.fdb" and ":x" are not, the last because its
    // colon is at position 0.
    return colon > 0 && !isWindowsDrive(database);
}

Connection::Connection(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection()
{
    // The read transaction is dropped before the attachment reference goes.
    if (d)
        d->reader.reset();
}

Connection Connection::open(const ConnectParams& p)
{
    auto impl = std::make_unique<Impl>();
    if (isServerPath(p.database)) {
        impl->att = attach(p, p.database, "Remote", false, {}, 0);
        return Connection(std::move(impl));
    }
    // Local files are opened by absolute path in the embedded engine first.
    const QString local = QFileInfo(p.database).absoluteFilePath();
    try {
        impl->att = attach(p, local, "Engine12", false, {}, 0);
    } catch (const DbError& embedded) {
        // The local server is tried only when the fallback is enabled, the file exists, and the
        // embedded error looks like another engine holding it; the path becomes, e.g.,
        // "localhost:C:\\KEPL_8\\ARQ2024\\KEPL2024.FDB".
        if (!p.fallBackToLocalServer || !QFileInfo::exists(local) || !heldByAnotherEngine(embedded))
            throw;
        try {
            impl->att = attach(p, p.localServer + QLatin1Char(':') + local, "Remote", false, {}, 0);
        } catch (const DbError&) {
            // If the server also fails, the embedded engine's error is the one raised.
            throw embedded;
        }
    }
    return Connection(std::move(impl));
}

Connection Connection::create(const ConnectParams& p, const QString& defaultCharset, int pageSize)
{
    auto impl = std::make_unique<Impl>();
    if (isServerPath(p.database))
        impl->att = attach(p, p.database, "Remote", true, defaultCharset, pageSize);
    else
        impl->att = attach(p, QFileInfo(p.database).absoluteFilePath(), "Engine12", true, defaultCharset, pageSize);
    return Connection(std::move(impl));
}

Transaction Connection::begin(bool readOnly)
{
    // Each call starts an independent transaction on the same attachment.
    return Transaction(std::make_unique<Transaction::Impl>(Transaction::Impl{startTransaction(d->att, readOnly)}));
}

ResultSet Connection::query(const QString& sql, const Params& params)
{
    // Read committed, so each query sees what other transactions have committed.
    return d->readTransaction().query(sql, params);
}

std::int64_t Connection::execute(const QString& sql, const Params& params)
{
    // A failure leaves tx uncommitted, and its destructor rolls it back.
    Transaction tx = begin(false);
    const std::int64_t n = tx.execute(sql, params);
    tx.commit();
    return n;
}

void Connection::setRecording(bool on)
{
    // Stored on the attachment, so statements of every transaction on this connection are
    // recorded.
    d->att->recording = on;
}

std::vector<RecordedQuery> Connection::takeRecorded()
{
    // The list is returned and emptied in one step.
    return std::exchange(d->att->recorded, {});
}

QString Connection::database() const { return d->att->database; }

void Connection::close()
{
    // Only this connection's references go; the attachment detaches once open transactions and
    // result sets have dropped theirs.
    d->reader.reset();
    d->att.reset();
}

// ---------------------------------------------------------------- scripts

QStringList splitScript(const QString& script)
{
    // Comments are dropped, quoted text is kept whole with doubled quotes, and a "SET TERM x"
    // statement changes the terminator without being returned. After "SET TERM ^ ;", a procedure
    // body with inner ";" ends only at "^".
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    qsizetype i = 0;
    const qsizetype n = script.size();
    auto flush = [&] {
        // Blank pieces, such as those between two terminators, are not returned.
        const QString s = current.trimmed();
        if (!s.isEmpty()) {
            static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const auto m = setTerm.match(s);
            if (m.hasMatch())
                term = m.captured(1);
            else
                out.append(s);
        }
        current.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // The newline itself stays and is added to the statement on the next pass.
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment drops the rest of the script.
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype start = i++;
            while (i < n) {
                if (script[i] == c) {
                    if (i + 1 < n && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // An unclosed quote runs to the end of the script; mid clips the length there.
            current += script.mid(start, i - start + 1);
            ++i;
            continue;
        }
        // "SET TERM x ;" ends with the current terminator like any statement.
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return out;
}

void runScript(Connection& connection, const QString& script)
{
    // A COMMIT in the script is skipped; a failure reports the statement that failed, and the
    // statements before it stay committed.
    for (const QString& statement : splitScript(script)) {
        // Every statement is committed on its own already.
        if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            continue;
        try {
            Transaction tx = connection.begin();
            tx.executeImmediate(statement);
            tx.commit();
        } catch (const DbError& e) {
            throw DbError(e.message() + QStringLiteral("\nNo comando:\n") + statement, e.code(), e.sqlState());
        }
    }
}

} // namespace sicom::db
