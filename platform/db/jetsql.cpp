/*
 * Turns one Jet SQL statement into SQLite or PostgreSQL text and keeps finished translations in a
 * cache that threads share. On a miss, translateJetSql builds a Parser, which pulls tokens from
 * the Lexer through a small lookahead queue and returns finished text from each grammar method, so
 * there is no syntax tree. What must outlive a single method, such as attached files, the count of
 * "?" markers and the FROM sources of the selects being read, sits in the Parser's members. Text
 * order matters: a select list is read before its FROM, so stars stay as marks until the sources
 * are known. Errors in the query leave as a VqError, and a failed translation is not cached.
 */
#include "platform/db/jetsql.h"

#include "platform/db/jetdates.h"
#include "platform/db/server.h"
#include "platform/error.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <deque>
#include <vector>

// The translator is a hand-written lexer and a recursive-descent parser that
// writes SQLite or PostgreSQL text while it reads Jet text. Expressions carry
// the binding strength of the text written for them, so that parentheses are
// added only where the engine would otherwise group them differently.
//
// PostgreSQL keeps conditions (booleans) apart from values: an expression
// also says whether its text is a condition, and each place turns it into
// what it needs there (a Jet Yes/No value -1/0 where a value stands, a
// boolean where a condition stands). On SQLite both are the same text.

namespace vq::db {

namespace {

    // Keywords and plain names both come out as Word, and the parser tells them apart by context.
    // A bracketed name is a Name, so [from] can be a field while a bare from is a keyword.
    enum class Tk { End, Word, Name, Str, Num, Date, Param, Op };

    // Offsets refer to the source text: pos lets an error message quote the query from the
    // offending token, and end lets fileClause restart the lexer just behind a token.
    struct Token {
        Tk type = Tk::End;
        QString text; // Word: as written; Name: inside the brackets; Str: the value; Date: inside the '#'
        qsizetype pos = 0;
        qsizetype end = 0;
    };

    // Being noreturn, this lets functions such as takeName and insertStatement end on an error
    // branch without a return value.
    [[noreturn]] void fail(const QString& what) { throw VqError(err::UnknownSql, what); }

    // Inner quotes are doubled, so a"b becomes "a""b". Names taken from brackets may hold blanks
    // or reserved words, which is why names are written quoted whether they need it or not.
    QString quoteId(const QString& name)
    {
        QString s = name;
        s.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }

    // Jet takes texts in single or double quotes, but in the output double quotes belong to names.
    // Both forms therefore end up in single quotes with inner ones doubled: "it's" becomes
    // 'it''s'.
    QString quoteStr(const QString& value)
    {
        QString s = value;
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }

    // Letters are judged by Unicode, so a field such as año needs no brackets.
    bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

    bool isHexDigit(QChar c)
    {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    }

    bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // Holds nothing but the text and a position, so moving the position with setPos is enough to
    // read a stretch again under other rules.
    class Lexer {
    public:
        explicit Lexer(const QString& s)
            : m_s(s)
        {
        }

        qsizetype pos() const { return m_pos; }
        void setPos(qsizetype p) { m_pos = p; }

        // Looks ahead without moving. At the end of the text it gives a null character, which
        // compares unequal to both quote marks in fileClause.
        QChar nextNonBlank() const
        {
            qsizetype i = m_pos;
            while (i < m_s.size() && m_s[i].isSpace())
                ++i;
            return i < m_s.size() ? m_s[i] : QChar();
        }

        // An unquoted file name: everything up to the next blank.
        QString rawWord()
        {
            while (m_pos < m_s.size() && m_s[m_pos].isSpace())
                ++m_pos;
            qsizetype start = m_pos;
            // The name also ends at a semicolon, a closing parenthesis or a comma, so in "FROM t
            // IN datos.mdb, u" the list goes on after datos.mdb.
            while (m_pos < m_s.size() && !m_s[m_pos].isSpace() && m_s[m_pos] != QLatin1Char(';')
                && m_s[m_pos] != QLatin1Char(')') && m_s[m_pos] != QLatin1Char(','))
                ++m_pos;
            return m_s.mid(start, m_pos - start);
        }

        // Reads one token and moves past it. At the end of the text it gives End again on each
        // call without moving, so the parser may peek beyond the last token.
        Token next()
        {
            while (m_pos < m_s.size() && m_s[m_pos].isSpace())
                ++m_pos;
            Token t;
            t.pos = m_pos;
            if (m_pos >= m_s.size()) {
                t.end = m_pos;
                return t;
            }
            const QChar c = m_s[m_pos];
            const ushort u = c.unicode();
            if (u == '[') {
                // There is no escape for a closing bracket inside a name: the first one found ends
                // it.
                qsizetype j = m_s.indexOf(QLatin1Char(']'), m_pos + 1);
                if (j < 0)
                    fail(QStringLiteral("Falta el corchete de cierre «]» del nombre que empieza en «%1»")
                             .arg(m_s.mid(m_pos, 40)));
                t.type = Tk::Name;
                t.text = m_s.mid(m_pos + 1, j - m_pos - 1);
                // An opening bracket inside the name means an earlier one was left open: "[a, [b]"
                // would otherwise pass as one name, "a, [b".
                if (t.text.trimmed().isEmpty() || t.text.contains(QLatin1Char('[')))
                    fail(QStringLiteral("Nombre entre corchetes no válido: «%1»").arg(m_s.mid(m_pos, j - m_pos + 1)));
                m_pos = j + 1;
            } else if (u == ']') {
                fail(QStringLiteral("Corchete de cierre «]» sin su apertura cerca de «%1»").arg(m_s.mid(m_pos, 40)));
            } else if (u == '\'' || u == '"') {
                t.type = Tk::Str;
                qsizetype i = m_pos + 1;
                for (;;) {
                    qsizetype j = m_s.indexOf(c, i);
                    if (j < 0)
                        fail(QStringLiteral("Falta la comilla de cierre del texto que empieza en «%1»")
                                 .arg(m_s.mid(m_pos, 40)));
                    t.text += QStringView(m_s).mid(i, j - i);
                    // A doubled quote stands for one quote and the text goes on. With 'it''s' the
                    // first turn adds "it" and a quote, and the second adds "s" and stops. Only
                    // the quote that opened the text counts, so the other kind passes through as
                    // an ordinary character.
                    if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                        t.text += c;
                        i = j + 2;
                        continue;
                    }
                    m_pos = j + 1;
                    break;
                }
            } else if (u == '#') {
                qsizetype j = m_s.indexOf(QLatin1Char('#'), m_pos + 1);
                if (j < 0)
                    fail(QStringLiteral("Falta la almohadilla de cierre «#» de la fecha que empieza en «%1»")
                             .arg(m_s.mid(m_pos, 40)));
                t.type = Tk::Date;
                // The inside is not checked here. primary() parses it and reports a bad date.
                t.text = m_s.mid(m_pos + 1, j - m_pos - 1);
                m_pos = j + 1;
            } else if (c.isDigit() || (u == '.' && m_pos + 1 < m_s.size() && m_s[m_pos + 1].isDigit())) {
                // Digits, an optional point and more digits: "5", "5." and ".5" are all numbers. A
                // sign is not part of the token; unaryExpr and powExpr deal with it.
                qsizetype i = m_pos;
                while (i < m_s.size() && m_s[i].isDigit())
                    ++i;
                if (i < m_s.size() && m_s[i] == QLatin1Char('.')) {
                    ++i;
                    while (i < m_s.size() && m_s[i].isDigit())
                        ++i;
                }
                if (i < m_s.size() && (m_s[i] == QLatin1Char('e') || m_s[i] == QLatin1Char('E'))) {
                    qsizetype k = i + 1;
                    if (k < m_s.size() && (m_s[k] == QLatin1Char('+') || m_s[k] == QLatin1Char('-')))
                        ++k;
                    // The exponent is taken only when a digit follows. "1e-3" is one number, while
                    // "2e" gives the number 2 and then the word e.
                    if (k < m_s.size() && m_s[k].isDigit()) {
                        while (k < m_s.size() && m_s[k].isDigit())
                            ++k;
                        i = k;
                    }
                }
                t.type = Tk::Num;
                t.text = m_s.mid(m_pos, i - m_pos);
                m_pos = i;
            } else if (u == '&' && m_pos + 2 < m_s.size()
                && (m_s[m_pos + 1] == QLatin1Char('H') || m_s[m_pos + 1] == QLatin1Char('h'))
                && isHexDigit(m_s[m_pos + 2])) {
                // &H1F: a hexadecimal number, not a concatenation.
                qsizetype i = m_pos + 2;
                while (i < m_s.size() && isHexDigit(m_s[i]))
                    ++i;
                bool ok = false;
                qlonglong v = QStringView(m_s).mid(m_pos + 2, i - m_pos - 2).toLongLong(&ok, 16);
                // Eight hexadecimal digits fill 32 bits, so a longer number is refused rather than
                // cut.
                if (!ok || i - m_pos - 2 > 8)
                    fail(QStringLiteral("Número hexadecimal no válido: «%1»").arg(m_s.mid(m_pos, i - m_pos)));
                // Up to four digits is an Integer, up to eight a Long, both signed.
                if (i - m_pos - 2 <= 4)
                    v = qint16(quint16(v));
                else
                    v = qint32(quint32(v));
                // The digit count picks the sign, not the size of the value: &HFFFF has four
                // digits and becomes -1, but &H0FFFF has five and becomes 65535. The token carries
                // decimal text that may begin with a minus, which negate() has to allow for.
                t.type = Tk::Num;
                t.text = QString::number(v);
                m_pos = i;
            } else if (isWordStart(c)) {
                qsizetype i = m_pos + 1;
                while (i < m_s.size() && isWordChar(m_s[i]))
                    ++i;
                // A final dollar sign belongs to the word, as in Left$. functionCall drops it
                // before looking the name up.
                if (i < m_s.size() && m_s[i] == QLatin1Char('$'))
                    ++i;
                t.type = Tk::Word;
                t.text = m_s.mid(m_pos, i - m_pos);
                m_pos = i;
            } else if (u == '?') {
                t.type = Tk::Param;
                t.text = QStringLiteral("?");
                ++m_pos;
            } else if ((u == ':' || u == '@') && m_pos + 1 < m_s.size() && isWordStart(m_s[m_pos + 1])) {
                qsizetype i = m_pos + 1;
                while (i < m_s.size() && isWordChar(m_s[i]))
                    ++i;
                // The prefix stays in the text, so a named marker such as :id or @id goes to the
                // output as it was written.
                t.type = Tk::Param;
                t.text = m_s.mid(m_pos, i - m_pos);
                m_pos = i;
            } else {
                t.type = Tk::Op;
                QStringView two = QStringView(m_s).mid(m_pos, 2);
                // Two-character operators are tried first, otherwise "<=" would come out as "<"
                // and "=".
                if (two == u"<>" || two == u"<=" || two == u">=") {
                    t.text = two.toString();
                    m_pos += 2;
                } else if (two == u"!=") {
                    // Both spellings of "not equal" become one, so the parser has a single form to
                    // test.
                    t.text = QStringLiteral("<>");
                    m_pos += 2;
                } else if (QStringView(u"()<>,.*+-/\\^&=;!").contains(c)) {
                    t.text = c;
                    ++m_pos;
                } else {
                    fail(QStringLiteral("Carácter no válido en la consulta: «%1»").arg(c));
                }
            }
            t.end = m_pos;
            return t;
        }

    private:
        // A reference, not a copy: the text must outlive the lexer.
        const QString& m_s;
        qsizetype m_pos = 0;
    };

    // Binding strength of the SQLite text written for an expression.
    enum Prec { POr = 10, PAnd = 20, PNot = 30, PCmp = 40, PAdd = 60, PMul = 70, PUnary = 90, PAtom = 100 };

    // What each expression method hands back: finished text plus what the caller must know to
    // embed it. A higher prec binds tighter. The defaults describe an atom that is a value of
    // unknown type, so a flag left unset means "not known" rather than "no".
    struct Expr {
        QString s;
        int prec = PAtom;
        bool numeric = false; // known to give a number (or Null)
        bool cond = false; // PostgreSQL: the text is a boolean
        bool param = false; // a bare parameter marker
    };

    // Sets cond for both dialects. On SQLite the mark has no effect, because value() and cond()
    // return the expression unchanged there.
    Expr condition(QString s, int prec)
    {
        Expr e { std::move(s), prec };
        e.cond = true;
        return e;
    }

    // A left operand is asked for at its operator's own level and a right operand at one more,
    // which keeps grouping from the left. Text of strength PAdd (60) stays bare when 60 is asked
    // and gets parentheses when 61 is asked.
    QString wrap(const Expr& e, int minPrec)
    {
        return e.prec < minPrec ? QLatin1Char('(') + e.s + QLatin1Char(')') : e.s;
    }

    // How one Jet function is written. Scalar and Aggregate use the name in sql; the other kinds
    // leave it empty, since functionCall builds their text itself. Both argument limits are
    // inclusive.
    struct FnInfo {
        enum Kind { Scalar, Aggregate, IIf, Nz, IsNull, Identity };
        const char* sql;
        int minArgs;
        int maxArgs;
        Kind kind = Scalar;
        // Passed on to the Expr, where it lets "+" be written as plain addition. Min, Max, First
        // and Last leave it unset because their result has the type of their argument.
        bool numeric = false;
    };

    // Also the list of admitted functions: functionCall refuses a name that is not here. Keys are
    // lower case without the dollar sign, because the name is put in that form before the lookup.
    // The same sql name goes to both engines, so a new entry needs a function of that name in
    // each. Date functions are marked numeric since date literals are written as numbers too.
    const QHash<QString, FnInfo>& functions()
    {
        static const QHash<QString, FnInfo> table = {
            { "iif", { "", 3, 3, FnInfo::IIf } },
            { "nz", { "", 1, 2, FnInfo::Nz } },
            { "isnull", { "", 1, 1, FnInfo::IsNull } },
            { "cvar", { "", 1, 1, FnInfo::Identity } },
            { "sum", { "SUM", 1, 1, FnInfo::Aggregate, true } },
            { "count", { "COUNT", 1, 1, FnInfo::Aggregate, true } },
            { "avg", { "AVG", 1, 1, FnInfo::Aggregate, true } },
            { "min", { "MIN", 1, 1, FnInfo::Aggregate } },
            { "max", { "MAX", 1, 1, FnInfo::Aggregate } },
            { "first", { "jet_first", 1, 1, FnInfo::Aggregate } },
            { "last", { "jet_last", 1, 1, FnInfo::Aggregate } },
            { "val", { "jet_val", 1, 1, FnInfo::Scalar, true } },
            { "str", { "jet_str", 1, 1 } },
            { "cstr", { "jet_cstr", 1, 1 } },
            { "clng", { "jet_clng", 1, 1, FnInfo::Scalar, true } },
            { "cint", { "jet_cint", 1, 1, FnInfo::Scalar, true } },
            { "cdbl", { "jet_cdbl", 1, 1, FnInfo::Scalar, true } },
            { "ccur", { "jet_ccur", 1, 1, FnInfo::Scalar, true } },
            { "csng", { "jet_csng", 1, 1, FnInfo::Scalar, true } },
            { "cdate", { "jet_cdate", 1, 1, FnInfo::Scalar, true } },
            { "cbool", { "jet_cbool", 1, 1, FnInfo::Scalar, true } },
            { "int", { "jet_int", 1, 1, FnInfo::Scalar, true } },
            { "fix", { "jet_fix", 1, 1, FnInfo::Scalar, true } },
            { "round", { "jet_round", 1, 2, FnInfo::Scalar, true } },
            { "abs", { "jet_abs", 1, 1, FnInfo::Scalar, true } },
            { "sgn", { "jet_sgn", 1, 1, FnInfo::Scalar, true } },
            { "sqr", { "jet_sqr", 1, 1, FnInfo::Scalar, true } },
            { "left", { "jet_left", 2, 2 } },
            { "right", { "jet_right", 2, 2 } },
            { "mid", { "jet_mid", 2, 3 } },
            { "len", { "jet_len", 1, 1, FnInfo::Scalar, true } },
            { "trim", { "jet_trim", 1, 1 } },
            { "ltrim", { "jet_ltrim", 1, 1 } },
            { "rtrim", { "jet_rtrim", 1, 1 } },
            { "ucase", { "jet_ucase", 1, 1 } },
            { "lcase", { "jet_lcase", 1, 1 } },
            { "instr", { "jet_instr", 2, 4, FnInfo::Scalar, true } },
            { "replace", { "jet_replace", 3, 6 } },
            { "space", { "jet_space", 1, 1 } },
            { "string", { "jet_string", 2, 2 } },
            { "strcomp", { "jet_strcomp", 2, 3, FnInfo::Scalar, true } },
            { "chr", { "jet_chr", 1, 1 } },
            { "asc", { "jet_asc", 1, 1, FnInfo::Scalar, true } },
            { "format", { "jet_format", 1, 2 } },
            { "year", { "jet_year", 1, 1, FnInfo::Scalar, true } },
            { "month", { "jet_month", 1, 1, FnInfo::Scalar, true } },
            { "day", { "jet_day", 1, 1, FnInfo::Scalar, true } },
            { "hour", { "jet_hour", 1, 1, FnInfo::Scalar, true } },
            { "minute", { "jet_minute", 1, 1, FnInfo::Scalar, true } },
            { "second", { "jet_second", 1, 1, FnInfo::Scalar, true } },
            { "weekday", { "jet_weekday", 1, 2, FnInfo::Scalar, true } },
            { "dateserial", { "jet_dateserial", 3, 3, FnInfo::Scalar, true } },
            { "timeserial", { "jet_timeserial", 3, 3, FnInfo::Scalar, true } },
            { "datevalue", { "jet_datevalue", 1, 1, FnInfo::Scalar, true } },
            { "timevalue", { "jet_timevalue", 1, 1, FnInfo::Scalar, true } },
            { "dateadd", { "jet_dateadd", 3, 3, FnInfo::Scalar, true } },
            { "datediff", { "jet_datediff", 3, 4, FnInfo::Scalar, true } },
            { "datepart", { "jet_datepart", 2, 4, FnInfo::Scalar, true } },
            { "date", { "jet_date", 0, 0, FnInfo::Scalar, true } },
            { "time", { "jet_time", 0, 0, FnInfo::Scalar, true } },
            { "now", { "jet_now", 0, 0, FnInfo::Scalar, true } },
        };
        return table;
    }

    // A bare word in this set cannot be a table name, a field or an alias without AS. That is how
    // "FROM t WHERE ..." ends the table at t instead of taking WHERE for its alias. Bracketed
    // names are not checked against it. Left and Right are here for joins, yet still work as
    // functions, because primary() looks for the parenthesis first.
    bool isReserved(const QString& word)
    {
        static const QSet<QString> words = {
            "select",
            "from",
            "where",
            "group",
            "order",
            "by",
            "having",
            "union",
            "all",
            "distinct",
            "distinctrow",
            "top",
            "percent",
            "into",
            "in",
            "as",
            "on",
            "inner",
            "left",
            "right",
            "outer",
            "join",
            "full",
            "cross",
            "set",
            "values",
            "and",
            "or",
            "not",
            "xor",
            "eqv",
            "imp",
            "like",
            "is",
            "null",
            "between",
            "mod",
            "exists",
            "asc",
            "desc",
            "insert",
            "update",
            "delete",
            "with",
            "transform",
            "pivot",
            "parameters",
            "true",
            "false",
            "yes",
            "no",
        };
        return words.contains(word.toLower());
    }

    // Writes a date value as a number. Whole values below 1e15 fit a qint64 and lose the fraction,
    // so 45292.0 gives 45292. Others take the shortest digits that read back as the same double,
    // so 45292.5 stays 45292.5.
    QString formatOle(double v)
    {
        if (v == std::trunc(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }

    // One entry of a FROM clause: the finished text together with its parts, which star expansion,
    // UPDATE and DELETE need separately.
    struct Source {
        QString sql; // as written: [schema.]"table" [AS "alias"], or "(...)"
        QString table; // empty for a subquery or a parenthesised join
        QString alias;
        QString schema; // as written before the table: ext1 or "empresa02"
        QString schemaName; // PostgreSQL: the schema of another file, unquoted

        // The name by which other parts of the statement must call this source, since an alias
        // hides the table name. It is empty for a subquery without an alias.
        QString refName() const { return alias.isEmpty() ? table : alias; }
    };

    // The first item of a chain has neither kind nor on; joinText and updateStatement rely on that
    // and start reading both at index 1.
    struct JoinItem {
        QString kind; // empty for the first source
        Source src;
        QString on;
    };

    // A "*" or "T.*" of a select list, kept as a mark in the text until the
    // sources are known: on PostgreSQL it may have to become the field list,
    // so that the hidden row identity column does not come along.
    struct Star {
        // The star's number between two private-use characters. The closing one keeps mark 1 from
        // being found inside mark 10.
        QString mark;
        QString qualifier; // T of "T.*", empty for "*"
        QString plain; // * or "T".*
        QString expanded; // the fields, or plain when they are not known
    };

    // One select without its ORDER BY. TOP is kept apart because it turns into a LIMIT, whose
    // place depends on the ORDER BY and on whether there is a UNION, and selectStatement learns
    // both later.
    struct SelectCore {
        QString text; // without TOP
        QString top;
        bool percent = false;
        bool distinct = false;
        // The count of "?" markers before and after this core was read. If they differ, the core
        // contains some, and its text cannot be written twice.
        int positionalBefore = 0;
        int positionalAfter = 0;
        std::vector<Star> stars;
    };

    class Parser {
    public:
        // The resolver is kept only for PostgreSQL and only when it can be called, so a non-null
        // m_resolver elsewhere also means that the dialect is PostgreSQL.
        Parser(const QString& src, Dialect dialect, const ColumnResolver* resolver)
            : m_src(src)
            , m_lex(src)
            , m_pg(dialect == Dialect::Postgres)
            , m_resolver(m_pg && resolver && *resolver ? resolver : nullptr)
        {
        }

        // The text consulted the table definitions: it may not be reused for
        // another schema or after a change of fields.
        bool usedResolver() const { return m_usedResolver; }

        // Good for one call per Parser, because it uses up the tokens and gathers its results in
        // m_out. The first word picks the statement method; a leading parenthesis counts as a
        // select only when SELECT follows it.
        TranslatedSql run()
        {
            if (m_src.trimmed().isEmpty())
                fail(QStringLiteral("La consulta está vacía"));
            QString sql;
            const Token& t = peek();
            if (isWord(t, "select") || (isOp(t, "(") && isWord(peek(1), "select")))
                sql = selectStatement(true);
            else if (isWord(t, "insert"))
                sql = insertStatement();
            else if (isWord(t, "update"))
                sql = updateStatement();
            else if (isWord(t, "delete"))
                sql = deleteStatement();
            else if (isWord(t, "transform") || isWord(t, "parameters"))
                fail(QStringLiteral("Instrucción no admitida en las consultas: %1").arg(t.text.toUpper()));
            else if (isWord(t, "create") || isWord(t, "alter") || isWord(t, "drop"))
                fail(QStringLiteral(
                    "Las instrucciones de definición de datos (%1) no pasan por el traductor de consultas")
                         .arg(t.text.toUpper()));
            else
                fail(QStringLiteral("Instrucción SQL no reconocida: «%1»").arg(m_src.left(60).trimmed()));
            // One closing semicolon is allowed and then the text must end, so two statements in
            // one string are refused.
            acceptOp(";");
            if (peek().type != Tk::End)
                syntaxError(peek());
            m_out.sql = sql;
            return m_out;
        }

    private:
        // ---- tokens -------------------------------------------------------
        const Token& peek(int k = 0)
        {
            // Tokens are read only as far as asked. fileClause depends on this, as what follows IN
            // may not be readable as ordinary tokens.
            while (int(m_la.size()) <= k)
                m_la.push_back(m_lex.next());
            return m_la[size_t(k)];
        }
        Token take()
        {
            // Makes sure the queue is not empty. The token is returned as a copy because removing
            // it ends the life of references that peek() gave to it; a caller holding one must be
            // done with it by then.
            peek();
            Token t = m_la.front();
            m_la.pop_front();
            return t;
        }
        static bool isWord(const Token& t, const char* kw)
        {
            // Only Word tokens can match, so neither a bracketed name nor a quoted text is
            // mistaken for a keyword.
            return t.type == Tk::Word && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
        }
        static bool isOp(const Token& t, const char* op) { return t.type == Tk::Op && t.text == QLatin1String(op); }
        bool peekWord(const char* kw, int k = 0) { return isWord(peek(k), kw); }
        bool peekOp(const char* op, int k = 0) { return isOp(peek(k), op); }
        bool acceptWord(const char* kw)
        {
            if (!peekWord(kw))
                return false;
            take();
            return true;
        }
        bool acceptOp(const char* op)
        {
            if (!peekOp(op))
                return false;
            take();
            return true;
        }
        void expectWord(const char* kw)
        {
            if (!acceptWord(kw))
                fail(QStringLiteral("Se esperaba %1 %2").arg(QString::fromLatin1(kw).toUpper(), near(peek())));
        }
        void expectOp(const char* op)
        {
            if (!acceptOp(op))
                fail(QStringLiteral("Se esperaba «%1» %2").arg(QLatin1String(op), near(peek())));
        }
        QString near(const Token& t) const
        {
            // Quotes up to 40 characters of the query as the user wrote it, not the translated
            // text.
            if (t.type == Tk::End)
                return QStringLiteral("al final de la consulta");
            return QStringLiteral("cerca de «%1»").arg(m_src.mid(t.pos, 40).trimmed());
        }
        [[noreturn]] void syntaxError(const Token& t)
        {
            fail(QStringLiteral("Error de sintaxis en la consulta %1").arg(near(t)));
        }
        static bool isNameToken(const Token& t)
        {
            // The test for places where a name is optional or could be a keyword. takeName is
            // looser and accepts reserved words as well.
            return t.type == Tk::Name || (t.type == Tk::Word && !isReserved(t.text));
        }
        QString takeName(const char* what)
        {
            // Used where a name must follow, after AS or a point for instance, so reserved words
            // pass too: t.order is read as a field without brackets.
            const Token& t = peek();
            if (t.type == Tk::Name || t.type == Tk::Word)
                return take().text;
            fail(QStringLiteral("Se esperaba %1 %2").arg(QLatin1String(what), near(t)));
        }

        // Registers a file once, ignoring case, and gives the prefix for its tables. On SQLite the
        // position in attachedFiles is the link to the name: the second different file is ext2,
        // and naming it again gives ext2 once more. Reordering that list would break the text
        // already written.
        QString attach(const QString& file)
        {
            qsizetype i = 0;
            for (; i < m_out.attachedFiles.size(); ++i)
                if (m_out.attachedFiles[i].compare(file, Qt::CaseInsensitive) == 0)
                    break;
            if (i == m_out.attachedFiles.size())
                m_out.attachedFiles << file;
            if (m_pg)
                return quoteId(schemaForFile(file));
            return QStringLiteral("ext%1").arg(i + 1);
        }

        // ---- what PostgreSQL needs apart --------------------------------------
        // An expression where a value stands: a condition becomes Jet's -1/0.
        Expr value(const Expr& e) const
        {
            if (!m_pg || !e.cond)
                return e;
            // The cast gives 1 or 0 and the minus turns that into -1 or 0. The text starts with a
            // sign, hence PUnary, and it is now known to be a number.
            return { QStringLiteral("-CAST(%1 AS integer)").arg(e.s), PUnary, true };
        }
        // An expression where a condition stands: a value is true when not 0.
        Expr cond(const Expr& e) const
        {
            if (!m_pg || e.cond)
                return e;
            // A plain field used as a condition, as in WHERE activo, becomes ("activo" <> 0). Null
            // stays Null, which WHERE treats as not met.
            return condition(QLatin1Char('(') + wrap(e, PAdd) + QStringLiteral(" <> 0)"), PAtom);
        }
        QString valueText(const Expr& e) const { return value(e).s; }
        // A number operand: PostgreSQL cannot type a bare parameter between
        // two of them ("? * ?"), so it is read as a double.
        Expr number(const Expr& e) const
        {
            if (!m_pg || !e.param)
                return value(e);
            // Only a bare marker is cast; other operands take the way through value().
            return { QStringLiteral("CAST(%1 AS double precision)").arg(e.s), PAtom, true };
        }
        // A subquery in FROM needs a name on PostgreSQL.
        QString derivedAlias()
        {
            // Each call uses up a number, so call it once per subquery written. tableSource draws
            // from the same counter, which keeps the names distinct across the statement.
            return m_pg ? QStringLiteral(" AS \"__vq_q%1\"").arg(++m_derived) : QString();
        }
        QString rowidName() const { return m_pg ? QStringLiteral("\"__vq_rowid\"") : QStringLiteral("rowid"); }

        // The fields of a table in order, empty when not known.
        QStringList fieldsOf(const Source& s)
        {
            if (!m_resolver || s.table.isEmpty())
                return {};
            // Set even if the answer turns out empty: the text then depends on the table being
            // unknown, which may change as well.
            m_usedResolver = true;
            return (*m_resolver)(s.schemaName, s.table);
        }

        // Turns a star into field names by walking the sources in FROM order. A source whose
        // fields are not known gives "ref".* among the others; if it has no name either, the whole
        // star goes back to its plain form, as it cannot be listed in part.
        QString expandStar(const QString& qualifier, const std::vector<Source>& sources)
        {
            QStringList out;
            for (const Source& s : sources) {
                if (!qualifier.isEmpty()) {
                    // A source with an alias answers to the alias alone, as in findSource.
                    const bool named = s.alias.isEmpty() ? s.table.compare(qualifier, Qt::CaseInsensitive) == 0
                                                         : s.alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                    if (!named)
                        continue;
                }
                const QString ref = s.refName();
                const QStringList fields = fieldsOf(s);
                if (fields.isEmpty()) {
                    if (ref.isEmpty())
                        return qualifier.isEmpty() ? QStringLiteral("*") : quoteId(qualifier) + QStringLiteral(".*");
                    out << quoteId(ref) + QStringLiteral(".*");
                    continue;
                }
                for (const QString& f : fields)
                    out << quoteId(ref) + QLatin1Char('.') + quoteId(f);
                // A qualifier names one source, so the first match with known fields ends the
                // search.
                if (!qualifier.isEmpty())
                    break;
            }
            // Reached when no source matched the qualifier or the select has no FROM. The star is
            // then written as it came.
            if (out.isEmpty())
                return qualifier.isEmpty() ? QStringLiteral("*") : quoteId(qualifier) + QStringLiteral(".*");
            return out.join(QStringLiteral(", "));
        }

        // Puts the stars of a core back, as fields where asked.
        static void settleStars(SelectCore& c, bool expand)
        {
            // The text must still contain the marks, so this has to run before the core's text is
            // copied into a larger one.
            for (const Star& st : c.stars)
                c.text.replace(st.mark, expand ? st.expanded : st.plain);
            // With the list empty, a second call would change nothing.
            c.stars.clear();
        }

        // After the word IN following a table name: 'file', "file" or a bare name.
        QString fileClause(QString* schemaName)
        {
            // Reads the file name and returns the schema prefix for the table. Callers look no
            // further ahead than IN itself, because a bare path read by the ordinary token rules
            // could already raise an error.
            Token in = take();
            // Re-read from just after IN: the file name follows its own rules.
            m_la.clear();
            m_lex.setPos(in.end);
            QString file;
            QChar c = m_lex.nextNonBlank();
            // A quoted name goes through the lexer, which undoubles its quotes. A bare one is read
            // raw, since a path holds characters such as backslashes and points that would split
            // it into several tokens.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                file = take().text;
            else
                file = m_lex.rawWord();
            if (file.trimmed().isEmpty())
                fail(QStringLiteral("Falta el nombre del archivo tras IN %1").arg(near(peek())));
            // The resolver needs the schema name without quotes, while attach() returns it quoted
            // for the text.
            if (m_pg)
                *schemaName = schemaForFile(file.trimmed());
            return attach(file.trimmed());
        }

        // ---- statements ---------------------------------------------------
        QString selectStatement(bool allowInto)
        {
            // Reads the members of a UNION, then the one ORDER BY that belongs to the whole, and
            // only then puts the text together. allowInto is true just for the main statement, so
            // it also tells the outermost select from the inner ones.
            std::vector<SelectCore> cores;
            QStringList ops;
            QString into;
            cores.push_back(selectMember(allowInto ? &into : nullptr));
            while (peekWord("union")) {
                take();
                ops << (acceptWord("all") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
                cores.push_back(selectMember(nullptr));
            }
            QString order;
            if (peekWord("order"))
                order = orderBy();
            // DISTINCT, UNION, a new table and any inner select see whole rows:
            // there the hidden row identity must not be among the fields.
            for (SelectCore& c : cores)
                settleStars(c, m_resolver && (!allowInto || cores.size() > 1 || c.distinct || !into.isEmpty()));
            // The stars are settled by now. An inner select thus returns text without marks, and
            // each core can number its own from 0 without clashing with the select around it.
            QString sql;
            if (cores.size() == 1) {
                const SelectCore& c = cores.front();
                // LIMIT has to follow ORDER BY, so TOP is added after the order and picks from the
                // sorted rows.
                sql = c.text + order;
                if (!c.top.isEmpty()) {
                    if (c.percent) {
                        // The percent form writes the core's text a second time to count its rows.
                        // Each "?" in it would then ask for two values where the caller binds one.
                        if (c.positionalAfter != c.positionalBefore)
                            fail(QStringLiteral("TOP ... PERCENT no se admite en consultas con parámetros «?»"));
                        // Adding 99 before dividing by 100 rounds up: TOP 10 PERCENT of 25 rows
                        // gives (250 + 99) / 100, which is 3 in whole-number division. The count
                        // uses the text without ORDER BY, as order does not change it.
                        sql += QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2)%3)")
                                   .arg(c.top, c.text, derivedAlias());
                    } else {
                        sql += QStringLiteral(" LIMIT ") + c.top;
                    }
                }
            } else {
                for (size_t i = 0; i < cores.size(); ++i) {
                    const SelectCore& c = cores[i];
                    if (c.percent)
                        fail(QStringLiteral("TOP ... PERCENT no se admite dentro de una UNION"));
                    if (i > 0)
                        sql += ops[qsizetype(i - 1)];
                    // A LIMIT at the end would apply to the whole UNION, so a member with TOP is
                    // enclosed in a subquery that keeps its own.
                    sql += c.top.isEmpty()
                        ? c.text
                        : QStringLiteral("SELECT * FROM (%1 LIMIT %2)%3").arg(c.text, c.top, derivedAlias());
                }
                sql += order;
            }
            if (!into.isEmpty()) {
                if (cores.size() > 1)
                    fail(QStringLiteral("SELECT ... INTO no se admite con UNION"));
                // CREATE TABLE ... AS goes around the complete select, so its WHERE, ORDER BY and
                // LIMIT still apply to the rows copied.
                sql = QStringLiteral("CREATE TABLE ") + into + QStringLiteral(" AS ") + sql;
            }
            return sql;
        }

        // One member of a UNION: a core, or a parenthesised select.
        SelectCore selectMember(QString* into)
        {
            // The inner select becomes a subquery because SQLite takes no parenthesised members in
            // a UNION. This way it also keeps an ORDER BY or TOP of its own.
            if (peekOp("(") && peekWord("select", 1)) {
                take();
                SelectCore c;
                c.positionalBefore = m_positional;
                QString inner = selectStatement(false);
                expectOp(")");
                c.text = QStringLiteral("SELECT * FROM (%1)%2").arg(inner, derivedAlias());
                c.positionalAfter = m_positional;
                return c;
            }
            return selectCore(into);
        }

        // Reads SELECT up to HAVING and leaves ORDER BY to the caller. into is null where SELECT
        // ... INTO is not allowed; otherwise it receives the name of the new table, already
        // quoted.
        SelectCore selectCore(QString* into)
        {
            SelectCore c;
            c.positionalBefore = m_positional;
            expectWord("select");
            QString quant;
            // Quantifiers are taken in any order until something else comes. ALL and DISTINCTROW
            // are read but write nothing.
            for (;;) {
                if (acceptWord("distinct")) {
                    quant = QStringLiteral("DISTINCT ");
                    c.distinct = true;
                } else if (acceptWord("distinctrow") || acceptWord("all")) {
                } else if (peekWord("top")) {
                    take();
                    Token n = take();
                    if (n.type != Tk::Num || n.text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                        fail(QStringLiteral("TOP necesita un número %1").arg(near(n)));
                    c.top = n.text;
                    // A fraction is accepted for a percentage only: TOP 2.5 PERCENT passes, TOP
                    // 2.5 does not.
                    if (acceptWord("percent"))
                        c.percent = true;
                    else if (n.text.contains(QLatin1Char('.')))
                        fail(QStringLiteral("TOP necesita un número entero %1").arg(near(n)));
                } else {
                    break;
                }
            }
            // The list is read before the FROM, so its stars are still marks in this text.
            QString text = QStringLiteral("SELECT ") + quant + selectList(c.stars);
            if (peekWord("into")) {
                if (!into)
                    fail(QStringLiteral("SELECT ... INTO solo se admite en la consulta principal"));
                take();
                Source s = tableName(false);
                *into = s.sql;
                m_out.createdTable = s.table;
            }
            // A fresh list for this select's tables, filled by tableSource. A subquery in the FROM
            // pushes its own list and pops it when it ends, so back() is this select's list again
            // afterwards.
            m_sources.emplace_back();
            if (acceptWord("from"))
                text += QStringLiteral(" FROM ") + fromList();
            // Moved out first, because pop_back destroys the element. From here on, subqueries in
            // WHERE or HAVING cannot add their tables to this select.
            const std::vector<Source> sources = std::move(m_sources.back());
            m_sources.pop_back();
            for (Star& st : c.stars)
                    st.expanded = m_resolver ? expandStar(st.qualifier, sources) : st.plain;
            if (acceptWord("where"))
                text += QStringLiteral(" WHERE ") + cond(expr()).s;
            if (peekWord("group")) {
                take();
                expectWord("by");
                text += QStringLiteral(" GROUP BY ") + exprList();
            }
            if (acceptWord("having"))
                text += QStringLiteral(" HAVING ") + cond(expr()).s;
            // WITH OWNERACCESS OPTION is read and leaves nothing in the output.
            if (peekWord("with")) {
                take();
                expectWord("owneraccess");
                expectWord("option");
            }
            if (peekWord("pivot") || peekWord("transform"))
                fail(QStringLiteral("Instrucción no admitida en las consultas: %1").arg(peek().text.toUpper()));
            c.text = text;
            c.positionalAfter = m_positional;
            return c;
        }

        // Returns the list as text and adds to stars an entry for each mark that it leaves in it.
        QString selectList(std::vector<Star>& stars)
        {
            QStringList items;
            auto star = [&](const QString& qualifier) {
                Star st;
                st.mark = QChar(0xE000) + QString::number(stars.size()) + QChar(0xE001);
                st.qualifier = qualifier;
                st.plain = qualifier.isEmpty() ? QStringLiteral("*") : quoteId(qualifier) + QStringLiteral(".*");
                items << st.mark;
                stars.push_back(st);
            };
            do {
                if (acceptOp("*")) {
                    star(QString());
                    // In a do loop, continue goes to the condition, so the comma after the star is
                    // still read.
                    continue;
                }
                // Three tokens of lookahead tell T.* from a field such as T.nombre, which has to
                // go through expr().
                if ((peek().type == Tk::Word || peek().type == Tk::Name) && peekOp(".", 1) && peekOp("*", 2)) {
                    QString t = take().text;
                    take();
                    take();
                    star(t);
                    continue;
                }
                // In a list a comparison is a value: on PostgreSQL "a > 1" is written as -CAST("a"
                // > 1 AS integer).
                QString item = valueText(expr());
                if (acceptWord("as")) {
                    const Token& a = peek();
                    // A quoted text is accepted as an alias too and is written as a quoted name.
                    if (a.type != Tk::Word && a.type != Tk::Name && a.type != Tk::Str)
                        fail(QStringLiteral("Se esperaba un alias tras AS %1").arg(near(a)));
                    item += QStringLiteral(" AS ") + quoteId(take().text);
                }
                items << item;
            } while (acceptOp(","));
            return items.join(QStringLiteral(", "));
        }

        // Serves GROUP BY, VALUES and the list of IN. At least one expression is required, so "IN
        // ()" ends in a syntax error from primary().
        QString exprList()
        {
            QStringList items;
            do
                items << valueText(expr());
            while (acceptOp(","));
            return items.join(QStringLiteral(", "));
        }

        QString orderBy()
        {
            expectWord("order");
            expectWord("by");
            QStringList items;
            do {
                // ASC is read but not written, as ascending is what both engines do without it.
                QString e = valueText(expr());
                const bool desc = acceptWord("desc");
                if (desc)
                    e += QStringLiteral(" DESC");
                else
                    acceptWord("asc");
                // Nulls come first in an ascending order, as Jet sorts them;
                // the server, told so, also walks the indexes (made that way).
                if (m_pg)
                    e += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
                items << e;
            } while (acceptOp(","));
            return QStringLiteral(" ORDER BY ") + items.join(QStringLiteral(", "));
        }

        // A table name with its optional IN clause (before or after the alias)
        // and, when allowed, its alias.
        Source tableName(bool allowAlias)
        {
            // A reserved word is refused here unless it is bracketed. With allowAlias false,
            // whatever follows the table is left for the caller, as in INSERT INTO and SELECT ...
            // INTO.
            const Token& t = peek();
            if (!isNameToken(t))
                fail(QStringLiteral("Se esperaba el nombre de una tabla %1").arg(near(t)));
            Source s;
            s.table = take().text;
            // IN followed by a file may come before or after the alias; the second place is tried
            // only if the first gave no schema.
            if (peekWord("in"))
                s.schema = fileClause(&s.schemaName);
            if (allowAlias) {
                if (acceptWord("as")) {
                    s.alias = takeName("un alias");
                } else if (isNameToken(peek())) {
                    s.alias = take().text;
                }
                if (s.schema.isEmpty() && peekWord("in"))
                    s.schema = fileClause(&s.schemaName);
            }
            // The schema arrives ready to write from attach(), so only the table is quoted here.
            s.sql = (s.schema.isEmpty() ? QString() : s.schema + QLatin1Char('.')) + quoteId(s.table);
            if (!s.alias.isEmpty())
                s.sql += QStringLiteral(" AS ") + quoteId(s.alias);
            return s;
        }

        // Reads a table or a subquery. For a subquery the table field stays empty, and that is how
        // UPDATE, DELETE and fieldsOf recognise that there is no table behind it.
        Source tableSource()
        {
            Source s;
            if (peekOp("(") && peekWord("select", 1)) {
                take();
                s.sql = QLatin1Char('(') + selectStatement(false) + QLatin1Char(')');
                expectOp(")");
                if (acceptWord("as"))
                    s.alias = takeName("un alias");
                else if (isNameToken(peek()))
                    s.alias = take().text;
                // The made-up name goes into alias rather than only into the text, so that a star
                // can refer to the subquery by it.
                if (s.alias.isEmpty() && m_pg)
                    s.alias = QStringLiteral("__vq_q%1").arg(++m_derived);
                if (!s.alias.isEmpty())
                    s.sql += QStringLiteral(" AS ") + quoteId(s.alias);
            } else {
                s = tableName(true);
            }
            // Outside a select there is no list to fill: the tables of UPDATE and DELETE arrive
            // here with m_sources empty.
            if (!m_sources.empty())
                m_sources.back().push_back(s);
            return s;
        }

        // Jet nests joins in parentheses. A parenthesised join on the left is
        // flattened (joins group from the left anyway); one on the right is kept.
        void joinChain(std::vector<JoinItem>& items)
        {
            // A parenthesis before SELECT opens a subquery and is left to tableSource. Any other
            // one opens a nested join, whose items are appended to the same list, which removes
            // the parentheses.
            if (peekOp("(") && !peekWord("select", 1)) {
                take();
                joinChain(items);
                expectOp(")");
            } else {
                items.push_back({ {}, tableSource(), {} });
            }
            for (;;) {
                QString kind;
                if (peekWord("inner") && peekWord("join", 1)) {
                    take();
                    take();
                    kind = QStringLiteral("INNER JOIN");
                } else if ((peekWord("left") || peekWord("right"))
                    && (peekWord("join", 1) || (peekWord("outer", 1) && peekWord("join", 2)))) {
                    // LEFT OUTER JOIN and LEFT JOIN both come out as LEFT JOIN.
                    kind = take().text.toUpper() + QStringLiteral(" JOIN");
                    acceptWord("outer");
                    take();
                } else if (peekWord("join")) {
                    take();
                    kind = QStringLiteral("INNER JOIN");
                } else if (peekWord("full") || peekWord("cross")) {
                    fail(QStringLiteral("Combinación no admitida: %1 JOIN").arg(peek().text.toUpper()));
                } else {
                    break;
                }
                // A parenthesised right side becomes a single source with text but no table, so it
                // cannot be the target of an UPDATE or DELETE. Its tables were still registered by
                // tableSource, so a star expands to their fields.
                Source right;
                if (peekOp("(") && !peekWord("select", 1)) {
                    take();
                    std::vector<JoinItem> sub;
                    joinChain(sub);
                    expectOp(")");
                    right.sql = QLatin1Char('(') + joinText(sub) + QLatin1Char(')');
                } else {
                    right = tableSource();
                }
                // The condition is required for every join, and it is kept apart from the join
                // text because updateStatement moves it to WHERE.
                expectWord("on");
                items.push_back({ kind, right, cond(expr()).s });
            }
        }

        // The list must not be empty. Writing the items in order repeats the grouping from the
        // left with which they were read.
        static QString joinText(const std::vector<JoinItem>& items)
        {
            QString s = items.front().src.sql;
            for (size_t i = 1; i < items.size(); ++i)
                s += QLatin1Char(' ') + items[i].kind + QLatin1Char(' ') + items[i].src.sql + QStringLiteral(" ON ")
                    + items[i].on;
            return s;
        }

        QString fromList()
        {
            QStringList parts;
            do {
                std::vector<JoinItem> items;
                joinChain(items);
                parts << joinText(items);
            } while (acceptOp(","));
            return parts.join(QStringLiteral(", "));
        }

        // Which source of a join a qualifier names (alias first, then table).
        static int findSource(const std::vector<JoinItem>& items, const QString& qualifier)
        {
            // Aliases are tried across all sources before table names, and a table with an alias
            // cannot be found by its own name. Returns -1 when nothing matches.
            for (size_t i = 0; i < items.size(); ++i)
                if (!items[i].src.alias.isEmpty() && items[i].src.alias.compare(qualifier, Qt::CaseInsensitive) == 0)
                    return int(i);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].src.alias.isEmpty() && items[i].src.table.compare(qualifier, Qt::CaseInsensitive) == 0)
                    return int(i);
            return -1;
        }

        // name[.name...] as plain parts.
        QStringList nameParts()
        {
            // Jet's "!" separates names just as the point does, so t!campo and t.campo give the
            // same parts.
            QStringList parts;
            parts << takeName("un nombre de campo");
            while (peekOp(".") || peekOp("!")) {
                take();
                parts << takeName("un nombre de campo");
            }
            return parts;
        }

        // Reads the whole statement before writing, since the target is known only after SET.
        // "UPDATE a INNER JOIN b ON a.id = b.id SET a.x = b.y" becomes UPDATE "a" SET "x" =
        // "b"."y" FROM "b" WHERE ("a"."id" = "b"."id").
        QString updateStatement()
        {
            expectWord("update");
            std::vector<JoinItem> items;
            int positionalStart = m_positional;
            joinChain(items);
            // Notes whether the join text held "?" markers, compared with the count taken before
            // it was read.
            bool joinHasPositional = m_positional != positionalStart;
            expectWord("set");
            struct Assign {
                QString qualifier;
                QString column;
                QString value;
            };
            std::vector<Assign> assigns;
            do {
                QStringList parts = nameParts();
                if (parts.size() > 2)
                    fail(QStringLiteral("Campo no válido en SET: «%1»").arg(parts.join(QLatin1Char('.'))));
                expectOp("=");
                Assign a;
                a.column = parts.last();
                a.qualifier = parts.size() == 2 ? parts.first() : QString();
                // Only the first "=" assigns. In "SET x = a = b" the rest is a comparison, stored
                // as -1 or 0.
                a.value = valueText(expr());
                assigns.push_back(a);
            } while (acceptOp(","));
            QString where;
            if (acceptWord("where"))
                where = cond(expr()).s;

            // The qualifiers in SET choose the table, and they must agree. Unqualified fields have
            // no say; if no field is qualified, the first source is the target.
            int target = -1;
            for (const Assign& a : assigns) {
                if (a.qualifier.isEmpty())
                    continue;
                int i = findSource(items, a.qualifier);
                if (i < 0)
                    fail(QStringLiteral("La tabla «%1» de SET no está en la consulta").arg(a.qualifier));
                if (target >= 0 && i != target)
                    fail(QStringLiteral("Una consulta de actualización solo puede modificar una tabla"));
                target = i;
            }
            if (target < 0)
                target = 0;
            if (items[size_t(target)].src.table.isEmpty())
                fail(QStringLiteral("La tabla que se actualiza debe ser una tabla, no una subconsulta"));
            QStringList sets;
            // The column is written without its table, as neither engine takes a qualified name on
            // the left of a SET assignment.
            for (const Assign& a : assigns)
                sets << quoteId(a.column) + QStringLiteral(" = ") + a.value;
            QString sql = QStringLiteral("UPDATE ") + items[size_t(target)].src.sql + QStringLiteral(" SET ")
                + sets.join(QStringLiteral(", "));
            if (items.size() == 1) {
                if (!where.isEmpty())
                    sql += QStringLiteral(" WHERE ") + where;
                return sql;
            }
            // Inner joins only: the other tables go to FROM and every join
            // condition to WHERE, which is the same row set. That moves the join
            // after SET, so "?" markers there would change places.
            if (joinHasPositional)
                fail(QStringLiteral("Una consulta de actualización con varias tablas no admite parámetros «?» en la "
                                    "combinación"));
            QStringList from, conds;
            // The target is left out of FROM because UPDATE already names it, but its ON condition
            // still goes to WHERE. Each condition is parenthesised so that an OR inside it does
            // not mix with the ANDs that join them.
            for (size_t i = 0; i < items.size(); ++i) {
                if (i > 0 && items[i].kind != QLatin1String("INNER JOIN"))
                    fail(QStringLiteral("Una consulta de actualización con %1 no se admite; solo con INNER JOIN")
                             .arg(items[i].kind));
                if (int(i) != target)
                    from << items[i].src.sql;
                if (i > 0)
                    conds << QLatin1Char('(') + items[i].on + QLatin1Char(')');
            }
            if (!where.isEmpty())
                conds << QLatin1Char('(') + where + QLatin1Char(')');
            return sql + QStringLiteral(" FROM ") + from.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                + conds.join(QStringLiteral(" AND "));
        }

        // With one table the statement is written directly. With a join the rows are picked by row
        // identity: "DELETE a.* FROM a INNER JOIN b ON a.id = b.id" becomes, on SQLite, DELETE
        // FROM "a" WHERE rowid IN (SELECT "a".rowid FROM "a" INNER JOIN "b" ON "a"."id" =
        // "b"."id").
        QString deleteStatement()
        {
            expectWord("delete");
            QString targetQualifier;
            // Jet allows a field list before FROM. Only T.* has a meaning here, as it names the
            // table to delete from; stars and field names are skipped. The end of the query is no
            // name, so it leaves the loop as a syntax error.
            while (!peekWord("from")) {
                const Token& t = peek();
                if (isOp(t, "*") || isOp(t, ",")) {
                    take();
                } else if ((t.type == Tk::Word || t.type == Tk::Name) && !isWord(t, "from")) {
                    QString name = take().text;
                    if (acceptOp(".")) {
                        if (acceptOp("*"))
                            targetQualifier = name;
                        else
                            takeName("un nombre de campo");
                    }
                } else {
                    syntaxError(t);
                }
            }
            take();
            std::vector<JoinItem> items;
            joinChain(items);
            QString where;
            if (acceptWord("where"))
                where = cond(expr()).s;
            if (items.size() == 1) {
                const Source& s = items.front().src;
                if (s.table.isEmpty())
                    fail(QStringLiteral("DELETE necesita una tabla, no una subconsulta"));
                QString sql = QStringLiteral("DELETE FROM ") + s.sql;
                if (!where.isEmpty())
                    sql += QStringLiteral(" WHERE ") + where;
                return sql;
            }
            // Without a T.* the first table of the join loses its rows.
            int target = targetQualifier.isEmpty() ? 0 : findSource(items, targetQualifier);
            if (target < 0)
                fail(QStringLiteral("La tabla «%1» de DELETE no está en la consulta").arg(targetQualifier));
            const Source& t = items[size_t(target)].src;
            if (t.table.isEmpty())
                fail(QStringLiteral("DELETE necesita una tabla, no una subconsulta"));
            // Built again from its parts because the source text may carry an alias. The subquery
            // needs the alias, while the outer DELETE uses the table itself.
            QString table = (t.schema.isEmpty() ? QString() : t.schema + QLatin1Char('.')) + quoteId(t.table);
            // The call with several arguments replaces the places in one pass, so a percent sign
            // in a name or a condition is not taken for another place. The join and WHERE keep
            // their order, so "?" markers stay in step with the values.
            QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3.%2 FROM %4")
                              .arg(table, rowidName(), quoteId(t.refName()), joinText(items));
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            return sql + QLatin1Char(')');
        }

        // Produces two texts from one reading: the plain insert as the return value, and in
        // insertSkippingKeys the same insert leaving out the rows that would clash with a key.
        QString insertStatement()
        {
            expectWord("insert");
            expectWord("into");
            Source target = tableName(false);
            QString sql = QStringLiteral("INSERT INTO ") + target.sql;
            // A parenthesis followed by SELECT is the source of the rows, not a list of columns.
            if (peekOp("(") && !peekWord("select", 1)) {
                take();
                // A column may be written as table.field; the last part alone is kept.
                QStringList cols;
                do
                    cols << quoteId(nameParts().last());
                while (acceptOp(","));
                expectOp(")");
                sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
            } else if (m_resolver) {
                // The table's own fields by name: the hidden row identity
                // column takes no value by position.
                QStringList cols;
                for (const QString& f : fieldsOf(target))
                    cols << quoteId(f);
                // When the fields are not known, the insert is written without a column list, as
                // it came.
                if (!cols.isEmpty())
                    sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            // The skipping form: a SELECT goes in a subquery with a WHERE,
            // so the parser cannot take the ON CONFLICT for a join's ON.
            const QString skip = QStringLiteral(" ON CONFLICT DO NOTHING");
            if (acceptWord("values")) {
                expectOp("(");
                QString values = exprList();
                expectOp(")");
                sql += QStringLiteral(" VALUES (") + values + QLatin1Char(')');
                m_out.insertSkippingKeys = sql + skip;
                return sql;
            }
            if (peekWord("select") || (peekOp("(") && peekWord("select", 1))) {
                // Read once and used in both texts: parsing it twice is not possible, and it would
                // count its "?" markers twice.
                const QString select = selectStatement(false);
                m_out.insertSkippingKeys = m_pg
                    ? sql + QLatin1Char(' ') + select + skip
                    : sql + QStringLiteral(" SELECT * FROM (%1) WHERE true").arg(select) + skip;
                return sql + QLatin1Char(' ') + select;
            }
            fail(QStringLiteral("Se esperaba VALUES o SELECT %1").arg(near(peek())));
        }

        // ---- expressions --------------------------------------------------
        Expr expr()
        {
            // The loosest level of the grammar. Operands are turned into conditions only once an
            // OR is really there, so a lone value reaches the caller unchanged and the caller
            // decides what it needs.
            Expr l = andExpr();
            while (peekWord("or")) {
                take();
                Expr r = andExpr();
                l = condition(wrap(cond(l), POr) + QStringLiteral(" OR ") + wrap(cond(r), POr + 1), POr);
            }
            if (peekWord("xor") || peekWord("eqv") || peekWord("imp"))
                fail(QStringLiteral("Operador no admitido en las consultas: %1").arg(peek().text.toUpper()));
            return l;
        }

        Expr andExpr()
        {
            // Works as expr() does, one level tighter, so "a OR b AND c" groups as a OR (b AND c)
            // without adding parentheses.
            Expr l = notExpr();
            while (peekWord("and")) {
                take();
                Expr r = notExpr();
                l = condition(wrap(cond(l), PAnd) + QStringLiteral(" AND ") + wrap(cond(r), PAnd + 1), PAnd);
            }
            return l;
        }

        Expr notExpr()
        {
            // NOT is looser than comparisons: "NOT a = b" negates the whole comparison. The call
            // to itself allows NOT to be repeated.
            if (acceptWord("not")) {
                Expr e = notExpr();
                return condition(QStringLiteral("NOT ") + wrap(cond(e), PNot), PNot);
            }
            return cmpExpr();
        }

        // Returns the operand untouched when no comparison follows, so that flags such as param
        // and cond survive for the caller.
        Expr cmpExpr()
        {
            const Expr first = concatExpr();
            if (!peekCmp())
                return first;
            // From here the left side is an operand, so on PostgreSQL a condition in parentheses
            // is turned into -1 or 0 before it is compared.
            const Expr l = value(first);
            const Token& t = peek();
            if (t.type == Tk::Op
                && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                    || t.text == QLatin1String(">") || t.text == QLatin1String("<=")
                    || t.text == QLatin1String(">="))) {
                QString op = take().text;
                Expr r = value(concatExpr());
                return condition(wrap(l, PAdd) + QLatin1Char(' ') + op + QLatin1Char(' ') + wrap(r, PAdd), PCmp);
            }
            if (isWord(t, "is")) {
                take();
                bool neg = acceptWord("not");
                expectWord("null");
                return condition(
                    wrap(l, PAdd) + (neg ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")), PCmp);
            }
            // NOT may also stand between the operand and LIKE, BETWEEN or IN. It is then part of
            // the comparison and does not pass through notExpr.
            bool neg = false;
            if (isWord(t, "not") && (peekWord("like", 1) || peekWord("between", 1) || peekWord("in", 1))) {
                take();
                neg = true;
            }
            if (acceptWord("like")) {
                // Function arguments are separated by commas, so neither side needs wrap() here.
                Expr r = value(concatExpr());
                // On PostgreSQL jet_like gives a boolean, on SQLite -1/0.
                QString s = QStringLiteral("jet_like(%1, %2)").arg(l.s, r.s);
                return neg ? condition(QStringLiteral("NOT ") + s, PNot) : condition(s, PAtom);
            }
            if (acceptWord("between")) {
                // The bounds are read below the level of AND, so the AND between them is left for
                // expectWord instead of being taken as a logical operator.
                Expr a = value(concatExpr());
                expectWord("and");
                Expr b = value(concatExpr());
                return condition(wrap(l, PAdd) + (neg ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN "))
                        + wrap(a, PAdd) + QStringLiteral(" AND ") + wrap(b, PAdd),
                    PCmp);
            }
            if (acceptWord("in")) {
                expectOp("(");
                // Both forms return text without the outer parentheses, which are added below.
                QString list = peekWord("select") ? selectStatement(false) : exprList();
                expectOp(")");
                return condition(wrap(l, PAdd) + (neg ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + list
                        + QLatin1Char(')'),
                    PCmp);
            }
            if (neg)
                syntaxError(peek());
            return first;
        }

        // Must accept the same beginnings that cmpExpr handles. NOT counts only with LIKE, BETWEEN
        // or IN behind it.
        bool peekCmp()
        {
            const Token& t = peek();
            if (t.type == Tk::Op)
                return t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                    || t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">=");
            return isWord(t, "is") || isWord(t, "like") || isWord(t, "between") || isWord(t, "in")
                || (isWord(t, "not") && (peekWord("like", 1) || peekWord("between", 1) || peekWord("in", 1)));
        }

        Expr concatExpr()
        {
            // "&" is looser than "+" and tighter than comparisons: "a & b + c" joins a with the
            // result of b + c.
            Expr l = addExpr();
            if (!peekOp("&"))
                return l;
            // PostgreSQL: every operand as Jet's text first (jet_txt).
            auto part = [this](const Expr& e) {
                return m_pg ? QStringLiteral("jet_txt(%1)").arg(valueText(e)) : e.s;
            };
            // A chain becomes one call instead of nested ones: a & b & c gives jet_cat("a", "b",
            // "c") on SQLite.
            QStringList parts { part(l) };
            while (acceptOp("&"))
                parts << part(addExpr());
            return { QStringLiteral("jet_cat(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'), PAtom };
        }

        Expr addExpr()
        {
            Expr l = modExpr();
            while (peekOp("+") || peekOp("-")) {
                QString op = take().text;
                Expr r = modExpr();
                // Minus can only mean numbers, so a bare marker may be cast to a double. With plus
                // the marker might hold a text, so it is left as it is.
                if (op == QLatin1String("-")) {
                    l = number(l);
                    r = number(r);
                } else {
                    l = value(l);
                    r = value(r);
                }
                // One operand known to be a number is enough for plain addition. "a + 1" is
                // written "a" + 1, while "a + b" becomes jet_add("a", "b"), whose own result is
                // again of unknown type.
                if (op == QLatin1String("+") && !l.numeric && !r.numeric) {
                    // Jet's "+" joins two texts; which it does depends on the values.
                    l = { QStringLiteral("jet_add(%1, %2)").arg(l.s, r.s), PAtom };
                    continue;
                }
                l = { wrap(l, PAdd) + QLatin1Char(' ') + op + QLatin1Char(' ') + wrap(r, PAdd + 1), PAdd, true };
            }
            return l;
        }

        Expr modExpr()
        {
            // Mod is looser than "\", which is looser than "*" and "/". Thus 10 Mod 3 * 2 gives
            // jet_mod(10, 3 * 2).
            Expr l = idivExpr();
            while (acceptWord("mod")) {
                Expr r = idivExpr();
                l = { QStringLiteral("jet_mod(%1, %2)").arg(valueText(l), valueText(r)), PAtom, true };
            }
            return l;
        }

        Expr idivExpr()
        {
            Expr l = mulExpr();
            while (acceptOp("\\")) {
                Expr r = mulExpr();
                l = { QStringLiteral("jet_idiv(%1, %2)").arg(valueText(l), valueText(r)), PAtom, true };
            }
            return l;
        }

        Expr mulExpr()
        {
            // Casting the left side is enough to avoid whole-number division: 1 / 2 becomes CAST(1
            // AS REAL) / 2 on SQLite and gives 0.5.
            Expr l = unaryExpr();
            while (peekOp("*") || peekOp("/")) {
                bool div = take().text == QLatin1String("/");
                l = number(l);
                Expr r = number(unaryExpr());
                // Jet's "/" always divides as floating point.
                QString left = div ? QString::fromLatin1(m_pg ? "CAST(%1 AS double precision)" : "CAST(%1 AS REAL)").arg(l.s)
                                   : wrap(l, PMul);
                l = { left + (div ? QStringLiteral(" / ") : QStringLiteral(" * ")) + wrap(r, PMul + 1), PMul, true };
            }
            return l;
        }

        Expr negate(const Expr& e) const
        {
            QString s = wrap(number(e), PUnary);
            // Two minus signs in a row would start an SQL comment and swallow the rest of the
            // line, so - -5 is written -(-5). The first character is tested rather than prec,
            // because a hexadecimal literal can be an atom whose text begins with a minus.
            if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')))
                s = QLatin1Char('(') + s + QLatin1Char(')');
            return { QLatin1Char('-') + s, PUnary, true };
        }

        Expr unaryExpr()
        {
            // A sign is looser than "^", so -2 ^ 2 gives -jet_pow(2, 2). A unary plus is dropped.
            if (acceptOp("-"))
                return negate(unaryExpr());
            if (acceptOp("+"))
                return unaryExpr();
            return powExpr();
        }

        Expr powExpr()
        {
            Expr l = primary();
            // Groups from the left: 2 ^ 3 ^ 2 gives jet_pow(jet_pow(2, 3), 2). The exponent may
            // carry a minus of its own, as in 2 ^ -1.
            while (acceptOp("^")) {
                Expr r;
                if (acceptOp("-"))
                    r = negate(primary());
                else
                    r = primary();
                l = { QStringLiteral("jet_pow(%1, %2)").arg(valueText(l), valueText(r)), PAtom, true };
            }
            return l;
        }

        Expr primary()
        {
            // This reference ends with take(), so each branch finishes with t before taking the
            // token.
            const Token& t = peek();
            switch (t.type) {
            case Tk::Num:
                return { take().text, PAtom, true };
            case Tk::Str:
                return { quoteStr(take().text), PAtom };
            case Tk::Date: {
                Token d = take();
                auto v = jet::parseSqlDateLiteral(d.text);
                if (!v)
                    fail(QStringLiteral("Fecha no válida en la consulta: «#%1#»").arg(d.text));
                QString s = formatOle(*v);
                // A date becomes a plain number, so date arithmetic works as addition. A negative
                // one begins with a minus and therefore binds only as a unary expression.
                return { s, s.startsWith(QLatin1Char('-')) ? int(PUnary) : int(PAtom), true };
            }
            case Tk::Param: {
                // Only "?" is counted, as it is bound by position. Named markers can move or be
                // repeated without changing which value they get.
                if (t.text == QLatin1String("?"))
                    ++m_positional;
                Expr p { take().text, PAtom };
                p.param = true;
                return p;
            }
            case Tk::Name:
                return columnRef();
            case Tk::Op:
                if (isOp(t, "(")) {
                    take();
                    if (peekWord("select")) {
                        QString sub = selectStatement(false);
                        expectOp(")");
                        return { QLatin1Char('(') + sub + QLatin1Char(')'), PAtom };
                    }
                    Expr e = expr();
                    expectOp(")");
                    // The parentheses make it an atom, yet a condition inside them remains one, so
                    // on PostgreSQL "(a = b) AND c" does not turn the comparison into a number and
                    // back.
                    Expr p { QLatin1Char('(') + e.s + QLatin1Char(')'), PAtom };
                    p.cond = e.cond;
                    return p;
                }
                syntaxError(t);
            case Tk::Word: {
                // Yes and True are numbers here, not conditions; on PostgreSQL WHERE True comes
                // out as (-1 <> 0).
                if (isWord(t, "true") || isWord(t, "yes")) {
                    take();
                    return { QStringLiteral("-1"), PUnary, true };
                }
                if (isWord(t, "false") || isWord(t, "no")) {
                    take();
                    return { QStringLiteral("0"), PAtom, true };
                }
                if (isWord(t, "null")) {
                    take();
                    return { QStringLiteral("NULL"), PAtom };
                }
                if (isWord(t, "exists")) {
                    take();
                    expectOp("(");
                    QString sub = selectStatement(false);
                    expectOp(")");
                    return condition(QStringLiteral("EXISTS (") + sub + QLatin1Char(')'), PAtom);
                }
                // Comes before the check for reserved words, so that Left(...) and Right(...) are
                // read as functions.
                if (peekOp("(", 1))
                    return functionCall();
                if (isReserved(t.text))
                    syntaxError(t);
                return columnRef();
            }
            case Tk::End:
                fail(QStringLiteral("La consulta termina antes de tiempo"));
            }
            syntaxError(t);
        }

        Expr columnRef()
        {
            // Each part is quoted on its own, so t!campo becomes "t"."campo".
            QStringList parts;
            for (const QString& p : nameParts())
                parts << quoteId(p);
            return { parts.join(QLatin1Char('.')), PAtom };
        }

        // Looks the name up in functions(), reads the arguments and checks their number before any
        // is used, so the cases below may index up to minArgs freely.
        Expr functionCall()
        {
            Token nameTok = take();
            QString name = nameTok.text.toLower();
            if (name.endsWith(QLatin1Char('$')))
                name.chop(1);
            auto it = functions().constFind(name);
            if (it == functions().constEnd())
                fail(QStringLiteral("Función desconocida en la consulta: «%1»").arg(nameTok.text));
            const FnInfo& fn = *it;
            expectOp("(");
            // The star of COUNT(*) is no expression and would fail in primary(), so it is handled
            // before the arguments are read.
            if (name == QLatin1String("count") && peekOp("*")) {
                take();
                expectOp(")");
                return { QStringLiteral("COUNT(*)"), PAtom, true };
            }
            // Arguments are kept in two forms: args holds value text, while given keeps the flags
            // that IIf, Nz and CVar need.
            std::vector<Expr> given;
            QStringList args;
            if (!peekOp(")")) {
                do {
                    given.push_back(expr());
                    args << valueText(given.back());
                } while (acceptOp(","));
            }
            expectOp(")");
            if (args.size() < fn.minArgs || args.size() > fn.maxArgs)
                fail(QStringLiteral("Número de argumentos incorrecto en la función «%1»").arg(nameTok.text));
            switch (fn.kind) {
            case FnInfo::IIf:
                // The first argument is put in as a condition and the branches as values. A Null
                // condition falls to ELSE.
                return { QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(cond(given[0]).s, args[1], args[2]),
                    PAtom };
            case FnInfo::Nz:
                // In a query Nz without a second argument gives the empty text.
                // On the server, with a number for Null it gives a number:
                // "+" there adds rather than asking the values.
                return { QString::fromLatin1(m_pg ? "COALESCE(%1, %2)" : "IFNULL(%1, %2)")
                             .arg(args[0], args.size() > 1 ? args[1] : QStringLiteral("''")),
                    PAtom, m_pg && args.size() > 1 && given[1].numeric };
            case FnInfo::IsNull:
                if (m_pg)
                    return condition(QStringLiteral("(%1) IS NULL").arg(args[0]), PCmp);
                // On SQLite IS NULL gives 1 or 0, and the minus makes that Jet's -1 or 0.
                return { QStringLiteral("-((%1) IS NULL)").arg(args[0]), PUnary, true };
            case FnInfo::Identity: {
                // CVar changes nothing but the grouping. The original text is used rather than
                // args, so a condition stays one.
                Expr e { QLatin1Char('(') + given[0].s + QLatin1Char(')'), PAtom };
                e.cond = given[0].cond;
                return e;
            }
            case FnInfo::Aggregate:
            case FnInfo::Scalar:
                break;
            }
            return { QLatin1String(fn.sql) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')'),
                PAtom, fn.numeric };
        }

        // Like the lexer's, a reference: the query text must outlive the parser.
        const QString& m_src;
        Lexer m_lex;
        std::deque<Token> m_la; // a deque keeps references to peeked tokens valid
        TranslatedSql m_out;
        // "?" markers read so far in the whole statement. Methods compare two readings of it to
        // learn whether a stretch held any.
        int m_positional = 0;
        // Must be declared before m_resolver, whose initialiser reads it.
        const bool m_pg;
        const ColumnResolver* m_resolver;
        bool m_usedResolver = false;
        int m_derived = 0; // names given to subqueries in FROM
        std::vector<std::vector<Source>> m_sources; // the FROM sources of each select being read
    };

} // namespace

// May be called from several threads. The lock covers only the cache, not the parsing, so two
// threads can translate the same text at once; the later insert simply replaces an equal entry. An
// error leaves as an exception before anything is stored.
TranslatedSql translateJetSql(const QString& jetSql, Dialect dialect, const ColumnResolver* resolver)
{
    static QMutex mutex;
    static QCache<QString, TranslatedSql> cache(2000);
    const bool resolving = dialect == Dialect::Postgres && resolver && *resolver;
    // The prefix keeps results apart that differ for the same query: S for SQLite, P for
    // PostgreSQL, R for PostgreSQL with a resolver. The query text is used as written, so a change
    // of blanks makes another entry.
    const QString key = QLatin1Char(dialect == Dialect::Sqlite ? 'S' : (resolving ? 'R' : 'P')) + jetSql;
    {
        QMutexLocker lock(&mutex);
        // Copied while the lock is held, since the cache owns the object and another thread's
        // insert could evict it.
        if (const TranslatedSql* hit = cache.object(key))
            return *hit;
    }
    Parser parser(jetSql, dialect, resolver);
    TranslatedSql result = parser.run();
    // Such a text names the fields of one schema at one moment, so it goes to the caller without
    // being stored.
    if (parser.usedResolver())
        return result;
    QMutexLocker lock(&mutex);
    // The cache takes ownership of the new object. Entries have the default cost of 1, so it holds
    // up to 2000 of them and drops the least recently used.
    cache.insert(key, new TranslatedSql(result));
    return result;
}

} // namespace vq::db
