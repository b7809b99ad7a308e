/*
 * Converts between JSON text and Json values, and turns local dates into UTC text for JSON.
 * Reading goes from analiza_json, which strips line breaks and tabs, to a recursive Lector whose
 * methods share one index into the text and leave it just after what they read. Writing goes
 * through escribe, where an Escritor walks the value tree and appends UTF-16 units to one shared
 * buffer. Texts inside a Json are UTF-8, so they are converted on the way in and decoded again
 * when escaped. Parse failures surface as VqError, or as a discarded value when the global error
 * capture is on.
 */
#include "integrations/jsonconverter.h"

#include "core/estado.h"
#include "platform/error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace vq::integraciones {

Json json_vacio()
{
    return Json(Json::value_t::discarded);
}

bool es_vacio(const Json& valor)
{
    return valor.is_discarded();
}

// The string inside a Json must be UTF-8, because escapa later decodes it byte by byte;
// toStdString gives that encoding.
Json texto_json(const QString& texto)
{
    return Json(texto.toStdString());
}

// A string comes back bare, without quotes or escapes, while other kinds come back as compact
// JSON: the string a gives a, true gives true, and a list of 1 and 2 gives [1,2]. Null and
// discarded both give the empty text, so the caller cannot tell them from an empty string.
QString texto_de_json(const Json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get_ref<const std::string&>());
    if (valor.is_discarded() || valor.is_null())
        return {};
    return convierte_a_json(valor);
}

// ---------------------------------------------------------------- reading

namespace json_lectura {

    // A recursive-descent reader without look-ahead beyond the current character. m_i is the only
    // state that moves; each method starts at it and advances it past what it consumed, so the
    // order of calls is the order of the text.
    class Lector {
    public:
        explicit Lector(const QString& texto)
            : m_texto(texto)
            , m_p(texto.constData())
            , m_n(texto.size())
        {
        }

        // Only an object or a list is accepted at the outermost level. Reading ends at the brace
        // or bracket that closes it, and what follows is not looked at.
        Json lee()
        {
            salta_blancos();
            if (m_i < m_n && m_p[m_i] == u'{')
                return objeto();
            if (m_i < m_n && m_p[m_i] == u'[')
                return lista();
            error(QStringLiteral("Expecting '{' or '['"));
        }

    private:
        // Builds an excerpt of up to ten characters on each side of the current one and puts a
        // caret below it. With m_i at 20 in a text of 50, pos is 21 and the excerpt runs from 11
        // to 31; ten blanks then place the caret under the 21st character. Near the start the
        // excerpt is shorter and so is the run of blanks.
        [[noreturn]] void error(const QString& esperado) const
        {
            // Positions counted from 1, as in the excerpt's caret.
            const qsizetype pos = m_i + 1;
            const qsizetype inicio = std::max<qsizetype>(pos - 10, 1);
            const qsizetype fin = std::min<qsizetype>(pos + 10, m_n);
            QString d = QStringLiteral("Error parsing JSON:\r\n");
            d += m_texto.mid(inicio - 1, std::max<qsizetype>(fin - inicio + 1, 0));
            d += QStringLiteral("\r\n");
            d += QString(pos - inicio, u' ');
            d += QStringLiteral("^\r\n");
            d += esperado;
            throw VqError(kErrorAnalisisJson, d);
        }

        // Looks for the blank alone, since analiza_json has already taken out tabs and line breaks
        // before the reader sees the text.
        void salta_blancos()
        {
            while (m_i < m_n && m_p[m_i] == u' ')
                ++m_i;
        }

        bool es(char16_t c) const { return m_i < m_n && m_p[m_i] == c; }

        // Compares without moving the index; the caller advances it by the word's length on a
        // match. The length test comes first so that a word cut off by the end of the text is not
        // read beyond it.
        bool literal(const char* l, qsizetype largo) const
        {
            if (m_i + largo > m_n)
                return false;
            for (qsizetype k = 0; k < largo; ++k)
                if (m_p[m_i + k] != QLatin1Char(l[k]))
                    return false;
            return true;
        }

        // Ends only at the closing brace. If the text runs out first, the next call to nombre
        // finds no quote and raises the parse error, so the endless loop cannot spin.
        Json objeto()
        {
            Json o = Json::object();
            salta_blancos();
            if (!es(u'{'))
                error(QStringLiteral("Expecting '{'"));
            ++m_i;
            for (;;) {
                salta_blancos();
                if (es(u'}')) {
                    ++m_i;
                    return o;
                }
                // One comma is taken if present and none is demanded. After it a name must follow,
                // so a comma just before the closing brace is an error, as are two in a row.
                if (es(u',')) {
                    ++m_i;
                    salta_blancos();
                }
                // The name gets a statement of its own because C++17 evaluates the right side of
                // an assignment first: with both calls in one expression, valor would run while
                // the index still stood on the name.
                std::string clave = nombre();
                o[clave] = valor();
            }
        }

        // Works like objeto, but without names. Both [1 2] and [1,2] give two elements, while [1,]
        // fails because valor meets the bracket.
        Json lista()
        {
            Json l = Json::array();
            salta_blancos();
            if (!es(u'['))
                error(QStringLiteral("Expecting '['"));
            ++m_i;
            for (;;) {
                salta_blancos();
                if (es(u']')) {
                    ++m_i;
                    return l;
                }
                if (es(u',')) {
                    ++m_i;
                    salta_blancos();
                }
                l.push_back(valor());
            }
        }

        std::string nombre()
        {
            if (!es(u'"') && !es(u'\''))
                error(QStringLiteral("Expecting '\"' or '''"));
            std::string n = texto();
            salta_blancos();
            if (!es(u':'))
                error(QStringLiteral("Expecting ':'"));
            ++m_i;
            return n;
        }

        // Chooses the kind of value from the first character, and objects and lists recurse from
        // here. Numbers are tried last; a first character that fits nothing, or the end of the
        // text, raises the error.
        Json valor()
        {
            salta_blancos();
            if (es(u'{'))
                return objeto();
            if (es(u'['))
                return lista();
            if (es(u'"') || es(u'\''))
                return Json(texto());
            if (literal("true", 4)) {
                m_i += 4;
                return Json(true);
            }
            if (literal("false", 5)) {
                m_i += 5;
                return Json(false);
            }
            if (literal("null", 4)) {
                m_i += 4;
                return Json(nullptr);
            }
            if (m_i < m_n && es_caracter_numero(m_p[m_i], false))
                return numero();
            error(QStringLiteral("Expecting 'STRING', 'NUMBER', null, true, false, '{', or '['"));
        }

        // The flag separates the first character from the rest: a number may start with a digit or
        // a sign, while a point or an exponent letter counts only once the run has begun.
        static bool es_caracter_numero(QChar c, bool con_punto_y_exponente)
        {
            const char16_t u = c.unicode();
            if ((u >= u'0' && u <= u'9') || u == u'+' || u == u'-')
                return true;
            return con_punto_y_exponente && (u == u'.' || u == u'e' || u == u'E');
        }

        // The callers have checked that a quote stands at the index, and that same character must
        // close the text, so an apostrophe may appear inside double quotes and the reverse. When
        // the closing quote is missing the index is already at the end, and the enclosing object
        // or list then raises the error.
        std::string texto()
        {
            salta_blancos();
            const QChar comilla = m_p[m_i];
            ++m_i;
            QString t;
            while (m_i < m_n) {
                // Plain characters go in runs.
                qsizetype j = m_i;
                while (j < m_n && m_p[j] != comilla && m_p[j] != u'\\')
                    ++j;
                if (j > m_i) {
                    t.append(m_p + m_i, j - m_i);
                    m_i = j;
                    continue;
                }
                const QChar c = m_p[m_i];
                if (c == comilla) {
                    ++m_i;
                    return t.toStdString();
                }
                ++m_i;
                if (m_i >= m_n)
                    break;
                switch (m_p[m_i].unicode()) {
                case u'"':
                case u'\\':
                case u'/':
                case u'\'':
                    t += m_p[m_i];
                    ++m_i;
                    break;
                case u'b':
                    t += QChar(8);
                    ++m_i;
                    break;
                case u'f':
                    t += QChar(12);
                    ++m_i;
                    break;
                case u'n':
                    t += QStringLiteral("\r\n");
                    ++m_i;
                    break;
                case u'r':
                    t += QChar(13);
                    ++m_i;
                    break;
                case u't':
                    t += QChar(9);
                    ++m_i;
                    break;
                case u'u': {
                    ++m_i;
                    char16_t v = 0;
                    // Reads up to four hex digits into one UTF-16 unit: 00e9 adds up to 14 * 16 +
                    // 9 = 233. The test below 128 is there because isDigit also accepts digits of
                    // other scripts. Characters beyond the basic plane arrive as two escapes,
                    // whose units join into one character when the text is converted to UTF-8.
                    for (qsizetype k = m_i; k < m_i + 4 && k < m_n; ++k) {
                        const int d = QChar(m_p[k]).isDigit() && m_p[k].unicode() < 128
                            ? m_p[k].unicode() - u'0'
                            : (m_p[k].toLower().unicode() >= u'a' && m_p[k].toLower().unicode() <= u'f'
                                      ? m_p[k].toLower().unicode() - u'a' + 10
                                      : -1);
                        if (d < 0)
                            break;
                        v = char16_t(v * 16 + d);
                    }
                    t += QChar(v);
                    m_i += 4;
                    break;
                }
                default:
                    // The backslash is dropped; the character is read as an
                    // ordinary one on the next turn.
                    break;
                }
            }
            // Never closed: nothing of it is kept.
            return {};
        }

        // Takes the whole run of number characters before judging it. A run that cannot be parsed,
        // or whose value is out of range for a double, becomes 0 instead of an error.
        Json numero()
        {
            salta_blancos();
            const qsizetype inicio = m_i;
            bool punto = false;
            while (m_i < m_n && es_caracter_numero(m_p[m_i], true)) {
                punto = punto || m_p[m_i] == u'.';
                ++m_i;
            }
            const qsizetype largo = m_i - inicio;
            const QString run = m_texto.mid(inicio, largo);
            // A double holds about 15 significant digits, so longer runs such as article or
            // account codes would lose their last ones. The length counts signs and exponent too:
            // 1234567890123456 stays text, but 1234567890.12345, also 16 long, is a number because
            // its point is allowed for.
            if (largo >= 16 + (punto ? 1 : 0))
                return Json(run.toStdString());
            std::string s = run.toStdString();
            const char* b = s.data();
            // from_chars refuses a leading plus sign, unlike a minus, so it is stepped over.
            if (*b == '+')
                ++b;
            double d = 0;
            const auto r = std::from_chars(b, s.data() + s.size(), d);
            if (r.ec != std::errc())
                d = 0;
            return Json(d);
        }

        // Held by reference, with m_p pointing into its data, so the text passed to the
        // constructor must outlive the reader and stay unchanged.
        const QString& m_texto;
        const QChar* m_p;
        qsizetype m_n;
        qsizetype m_i = 0;
    };

} // namespace json_lectura

// The stripped copy is declared outside the try block and lives as long as the reader that points
// into it.
Json analiza_json(const QString& texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u'\r' && c != u'\n' && c != u'\t')
            limpio += c;
    try {
        json_lectura::Lector l(limpio);
        return l.lee();
    } catch (const VqError&) {
        // With capture on, a failed parse is reported only through the returned value, so callers
        // have to test it with es_vacio.
        if (estado().CapturaErrores)
            return json_vacio();
        throw;
    } catch (const std::exception&) {
        if (estado().CapturaErrores)
            return json_vacio();
        throw;
    }
}

// ---------------------------------------------------------------- writing

namespace json_escritura {

    // The text is built in UTF-16, as it is given back.
    using Salida = std::u16string;

    // Goes through unsigned char so that a byte above 127 would not be sign-extended when widened
    // to 16 bits.
    void pon(Salida& s, const char* ascii)
    {
        while (*ascii)
            s += char16_t(static_cast<unsigned char>(*ascii++));
    }
    void pon(Salida& s, const std::string& ascii)
    {
        for (const char c : ascii)
            s += char16_t(static_cast<unsigned char>(c));
    }

    // Writes the lowest 16 bits as an escape of exactly four digits; 0x20AC gives 2, 0, A, C.
    // Larger code points must be split into two units beforehand.
    void hex4(Salida& s, unsigned v)
    {
        static const char* d = "0123456789ABCDEF";
        s += u'\\';
        s += u'u';
        s += char16_t(d[(v >> 12) & 15]);
        s += char16_t(d[(v >> 8) & 15]);
        s += char16_t(d[(v >> 4) & 15]);
        s += char16_t(d[v & 15]);
    }

    void escapa_unidad(Salida& s, unsigned u)
    {
        switch (u) {
        case 34:
            pon(s, "\\\"");
            return;
        case 92:
            pon(s, "\\\\");
            return;
        case 8:
            pon(s, "\\b");
            return;
        case 12:
            pon(s, "\\f");
            return;
        case 10:
            pon(s, "\\n");
            return;
        case 13:
            pon(s, "\\r");
            return;
        case 9:
            pon(s, "\\t");
            return;
        case 241:
            s += char16_t(241); // ñ as itself
            return;
        default:
            break;
        }
        // Keeps the output to printable ASCII apart from the one letter handled above; 127 is
        // escaped too.
        if (u < 32 || u > 126)
            hex4(s, u);
        else
            s += char16_t(u);
    }

    // UTF-8 in, the escaped text out; decoded to UTF-16 code units on the way.
    void escapa(Salida& s, const std::string& t)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(t.data());
        const size_t n = t.size();
        for (size_t i = 0; i < n;) {
            // Printable ASCII goes in runs.
            size_t j = i;
            while (j < n && p[j] >= 32 && p[j] < 127 && p[j] != 34 && p[j] != 92)
                ++j;
            if (j > i) {
                for (; i < j; ++i)
                    s += char16_t(p[i]);
                continue;
            }
            const unsigned c = p[i];
            if (c < 0x80) {
                escapa_unidad(s, c);
                ++i;
                continue;
            }
            // The replacement character with a length of one stands unless a lead byte with enough
            // bytes after it is found, so a sequence cut by the end of the text still moves the
            // loop on. For the bytes C3 B1 the result is 3 * 64 + 49 = 241.
            unsigned cp = 0xFFFD;
            size_t largo = 1;
            if ((c & 0xE0) == 0xC0 && i + 1 < n) {
                cp = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F);
                largo = 2;
            } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
                cp = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
                largo = 3;
            } else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
                cp = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
                largo = 4;
            }
            i += largo;
            // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper part 0x3D
            // gives D83D and whose lower ten bits, 0x200, give DE00.
            if (cp > 0xFFFF) {
                cp -= 0x10000;
                hex4(s, 0xD800 + (cp >> 10));
                hex4(s, 0xDC00 + (cp & 0x3FF));
            } else {
                escapa_unidad(s, cp);
            }
        }
    }

    // Whole numbers are written without a fraction or exponent, so a 5 that the reader stored as a
    // double comes out as 5. Others get 15 significant digits, which hides binary rounding: 0.1 +
    // 0.2 is written 0.3.
    void numero(Salida& s, double d)
    {
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            pon(s, std::to_string(static_cast<long long>(d)));
            return;
        }
        char b[40];
        std::snprintf(b, sizeof b, "%.15G", d);
        // snprintf takes the decimal sign from the C locale, and a comma there would break the
        // JSON.
        for (char* q = b; *q; ++q)
            if (*q == ',')
                *q = '.';
        pon(s, b);
    }

    class Escritor {
    public:
        Escritor(Salida& salida, int sangria, char relleno)
            : s(salida)
            , m_sangria(sangria)
            , m_relleno(relleno)
        {
        }
        Salida& s;

        // Does nothing without indentation, which is what makes the same walk produce compact
        // text.
        void sangra(int nivel)
        {
            if (m_sangria <= 0)
                return;
            s += u'\r';
            s += u'\n';
            s.append(size_t(nivel) * size_t(m_sangria), char16_t(static_cast<unsigned char>(m_relleno)));
        }

        void valor(const Json& v, int nivel)
        {
            switch (v.type()) {
            case Json::value_t::null:
                pon(s, "null");
                return;
            case Json::value_t::string:
                s += u'"';
                escapa(s, v.get_ref<const std::string&>());
                s += u'"';
                return;
            case Json::value_t::boolean:
                pon(s, v.get<bool>() ? "true" : "false");
                return;
            case Json::value_t::number_integer:
                pon(s, std::to_string(v.get<int64_t>()));
                return;
            case Json::value_t::number_unsigned:
                pon(s, std::to_string(v.get<uint64_t>()));
                return;
            case Json::value_t::number_float:
                numero(s, v.get<double>());
                return;
            case Json::value_t::object: {
                s += u'{';
                bool primero = true;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    // Skipped before the comma is written, so a left-out member leaves no stray
                    // separator whether it comes first, in the middle or last.
                    if (it->is_discarded())
                        continue;
                    if (!primero)
                        s += u',';
                    primero = false;
                    sangra(nivel + 1);
                    s += u'"';
                    escapa(s, it.key());
                    pon(s, m_sangria > 0 ? "\": " : "\":");
                    valor(*it, nivel + 1);
                }
                // An object with no written members stays {} even when indented; the list below
                // breaks the line before its bracket in that case too.
                if (!primero)
                    sangra(nivel);
                s += u'}';
                return;
            }
            case Json::value_t::array: {
                s += u'[';
                bool primero = true;
                for (const auto& e : v) {
                    if (!primero)
                        s += u',';
                    primero = false;
                    sangra(nivel + 1);
                    if (e.is_discarded())
                        pon(s, "null");
                    else
                        valor(e, nivel + 1);
                }
                sangra(nivel);
                s += u']';
                return;
            }
            default:
                // No object, and anything else without a JSON form.
                return;
            }
        }

    private:
        int m_sangria;
        char m_relleno;
    };

    QString escribe(const Json& valor, int sangria, char relleno)
    {
        // One working buffer per thread, kept between calls so that a large
        // body does not grow a fresh buffer every time.
        thread_local Salida buffer;
        buffer.clear();
        Escritor e(buffer, sangria, relleno);
        e.valor(valor, 0);
        // Copies the text out, which has to happen before the buffer is given back or reused by
        // the next call on this thread.
        QString r(reinterpret_cast<const QChar*>(buffer.data()), qsizetype(buffer.size()));
        // Above 16,777,216 units, 32 MiB, the swap hands the memory to a temporary that frees it,
        // so one huge body does not stay allocated for the life of the thread.
        if (buffer.capacity() > (size_t(1) << 24))
            Salida().swap(buffer);
        return r;
    }

} // namespace json_escritura

QString convierte_a_json(const Json& valor)
{
    return json_escritura::escribe(valor, 0, ' ');
}

QString convierte_a_json(const Json& valor, int sangria)
{
    return json_escritura::escribe(valor, sangria, ' ');
}

// One copy of the character per level, so a tab gives one tab at level 1 and two at level 2. An
// empty text means compact output.
QString convierte_a_json(const Json& valor, const QString& relleno)
{
    if (relleno.isEmpty())
        return convierte_a_json(valor);
    return json_escritura::escribe(valor, 1, relleno.at(0).toLatin1());
}

QString codifica_texto_json(const QString& texto)
{
    json_escritura::Salida s;
    json_escritura::escapa(s, texto.toStdString());
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

// ---------------------------------------------------------------- dates

QDateTime ConvertToUtc(const QDateTime& local)
{
    if (!local.isValid())
        throw VqError(kErrorConversionUtc,
            QStringLiteral("UTC conversion error: 5 - Llamada a procedimiento o argumento no válido"));
    // Rebuilds the moment from its date and its time to the second, read as this machine's wall
    // clock whatever time zone the argument carries. Milliseconds drop out here, which agrees with
    // the fixed .000 of the ISO text. At two hours ahead of UTC, 14:30:05.250 gives 12:30:05.
    const QTime t = local.time();
    const QDateTime en_local(local.date(), QTime(t.hour(), t.minute(), t.second()));
    const QDateTime utc = en_local.toUTC();
    if (!utc.isValid())
        throw VqError(kErrorConversionUtc,
            QStringLiteral("UTC conversion error: 5 - Llamada a procedimiento o argumento no válido"));
    return utc;
}

QString ConvertToIso(const QDateTime& local)
{
    try {
        return ConvertToUtc(local).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000Z"));
    } catch (const VqError& e) {
        // Callers of this function see one error number; the number and text of the UTC error
        // travel inside the message.
        throw VqError(kErrorConversionIso,
            QStringLiteral("ISO 8601 conversion error: %1 - %2").arg(e.numero()).arg(e.descripcion()));
    }
}

// An invalid date throws here and does not turn into null, so callers with optional dates must
// decide before calling.
Json fecha_json(const QDateTime& local)
{
    return texto_json(ConvertToIso(local));
}

} // namespace vq::integraciones
