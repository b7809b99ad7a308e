// The data-definition statements of the Jet dialect, carried out through the
// layer's definition calls so that types, sizes and indexes are recorded
// exactly as if the object model had made them.

#include "platform/db/database.h"
#include "platform/db/dbinternal.h"
#include "platform/error.h"

namespace vq::db::detail {

namespace {

    // Reads one CREATE, ALTER or DROP statement and carries it out through the definition calls of
    // the Database object. runJetDdl looks at the first word, then walks the statement with a
    // DdlParser, which pulls tokens from a Lexer and keeps two of them in view. The helpers in
    // between turn a type, a default, a column list or a constraint into FieldDef and IndexDef
    // values. Each branch reads its statement to the end before it calls the database, so a syntax
    // error leaves the definitions untouched. Syntax errors leave as VqError exceptions.
    struct Tok {
        // Word is bare text and may be a keyword; Name is text that stood in brackets or quotes
        // and never matches one. So [PRIMARY] can name a column where PRIMARY starts a constraint.
        enum Kind { End, Word, Name, Str, Num, Op } kind = End;
        QString text;
    };

    // Cuts the statement into tokens on demand, from left to right. It keeps a reference to the
    // text, not a copy, so the string must outlive the lexer and every parser built on it.
    class Lexer {
    public:
        explicit Lexer(const QString& s)
            : m_s(s)
        {
        }
        // Once the text is used up, each further call returns an End token and moves nothing,
        // which lets the parser look ahead past the last real token.
        Tok next()
        {
            while (m_p < m_s.size() && m_s[m_p].isSpace())
                ++m_p;
            Tok t;
            if (m_p >= m_s.size())
                return t;
            const QChar c = m_s[m_p];
            if (c == u'[' || c == u'`' || c == u'"') {
                // An opening bracket closes with its partner, the other two marks with themselves.
                // The name runs to the first closing mark; there is no escape for a mark inside a
                // name.
                const QChar close = c == u'[' ? u']' : c;
                const qsizetype e = m_s.indexOf(close, m_p + 1);
                if (e < 0)
                    syntax();
                t.kind = Tok::Name;
                t.text = m_s.mid(m_p + 1, e - m_p - 1);
                m_p = e + 1;
                return t;
            }
            if (c == u'\'') {
                QString v;
                qsizetype i = m_p + 1;
                // A doubled apostrophe stands for one and does not close the text: 'it''s' yields
                // it's. Running out of input before the closing mark is a syntax error.
                for (;;) {
                    if (i >= m_s.size())
                        syntax();
                    if (m_s[i] == u'\'') {
                        if (i + 1 < m_s.size() && m_s[i + 1] == u'\'') {
                            v += u'\'';
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    v += m_s[i++];
                }
                m_p = i + 1;
                t.kind = Tok::Str;
                t.text = v;
                return t;
            }
            // A sign or a point starts a number only when a digit follows at once, as in -5 or .5;
            // otherwise it comes out as an operator of one character.
            if (c.isDigit() || ((c == u'-' || c == u'.') && m_p + 1 < m_s.size() && m_s[m_p + 1].isDigit())) {
                qsizetype i = m_p + 1;
                while (i < m_s.size() && (m_s[i].isDigit() || m_s[i] == u'.'))
                    ++i;
                t.kind = Tok::Num;
                t.text = m_s.mid(m_p, i - m_p);
                m_p = i;
                return t;
            }
            if (c.isLetter() || c == u'_') {
                qsizetype i = m_p + 1;
                while (i < m_s.size() && (m_s[i].isLetterOrNumber() || m_s[i] == u'_'))
                    ++i;
                t.kind = Tok::Word;
                t.text = m_s.mid(m_p, i - m_p);
                m_p = i;
                return t;
            }
            t.kind = Tok::Op;
            t.text = QString(c);
            ++m_p;
            return t;
        }
        // The message quotes the whole statement, not the place where reading stopped. Callers
        // rely on this never returning, since several have no return value after it.
        [[noreturn]] void syntax() const
        {
            throw VqError(err::SqlSyntax,
                QStringLiteral("Error de sintaxis en la instrucción de definición de datos: %1").arg(m_s));
        }

    private:
        const QString& m_s;
        qsizetype m_p = 0;
    };

    // Offers the grammar code a current token and the one after it. The accept calls consume a
    // token only when it matches and report whether it did; the expect calls raise a syntax error
    // when it does not. A failed accept therefore leaves the position as it was, and alternatives
    // can be tried in turn.
    class DdlParser {
    public:
        explicit DdlParser(const QString& s)
            : m_lex(s)
        {
            // Both tokens are filled here, in reading order, so a malformed second token already
            // raises its error during construction.
            m_cur = m_lex.next();
            m_next = m_lex.next();
        }
        // The reference shows the parser's own slot, which the next take overwrites. Copy the
        // token if it is needed after that.
        const Tok& peek() const { return m_cur; }
        const Tok& peek2() const { return m_next; }
        Tok take()
        {
            Tok t = m_cur;
            m_cur = m_next;
            m_next = m_lex.next();
            return t;
        }
        bool isWord(const Tok& t, const char* w) const
        {
            // Keywords match without regard to case, and only when they were written bare.
            return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
        }
        bool accept(const char* w)
        {
            if (isWord(m_cur, w)) {
                take();
                return true;
            }
            return false;
        }
        void expect(const char* w)
        {
            if (!accept(w))
                m_lex.syntax();
        }
        bool acceptOp(char op)
        {
            if (m_cur.kind == Tok::Op && m_cur.text == QChar::fromLatin1(op)) {
                take();
                return true;
            }
            return false;
        }
        void expectOp(char op)
        {
            if (!acceptOp(op))
                m_lex.syntax();
        }
        // Takes bare and quoted names alike. A bare keyword is accepted too, so a caller must test
        // for the keywords it cares about before asking for a name.
        QString name()
        {
            if (m_cur.kind != Tok::Word && m_cur.kind != Tok::Name)
                m_lex.syntax();
            return take().text;
        }
        // Allows one closing semicolon and then insists on the end of the text, so a second
        // statement after it is refused.
        void end()
        {
            acceptOp(';');
            if (m_cur.kind != Tok::End)
                m_lex.syntax();
        }
        [[noreturn]] void syntax() const { m_lex.syntax(); }

    private:
        Lexer m_lex;
        Tok m_cur, m_next;
    };

    // Reads a type word with its optional size and returns a field that has name, type and size
    // set. NOT NULL, DEFAULT and the like are left to columnOptions, which must run next on the
    // same parser.
    FieldDef jetType(DdlParser& p, const QString& fieldName)
    {
        const QString word = p.name().toUpper();
        int n = 0;
        if (p.acceptOp('(')) {
            // Only the first figure is kept: DECIMAL(10,2) gives n = 10, and the loop consumes the
            // 2. A token that is not a whole number gives 0, the same as no size.
            n = p.take().text.toInt();
            while (p.acceptOp(','))
                p.take();
            p.expectOp(')');
        }
        FieldDef f;
        f.name = fieldName;
        static const QHash<QString, FieldType> types = {
            { QStringLiteral("TEXT"), FieldType::Text },
            { QStringLiteral("VARCHAR"), FieldType::Text },
            { QStringLiteral("CHAR"), FieldType::Text },
            { QStringLiteral("CHARACTER"), FieldType::Text },
            { QStringLiteral("STRING"), FieldType::Text },
            { QStringLiteral("ALPHANUMERIC"), FieldType::Text },
            { QStringLiteral("NVARCHAR"), FieldType::Text },
            { QStringLiteral("NCHAR"), FieldType::Text },
            { QStringLiteral("MEMO"), FieldType::Memo },
            { QStringLiteral("LONGTEXT"), FieldType::Memo },
            { QStringLiteral("LONGCHAR"), FieldType::Memo },
            { QStringLiteral("NOTE"), FieldType::Memo },
            { QStringLiteral("NTEXT"), FieldType::Memo },
            { QStringLiteral("YESNO"), FieldType::Boolean },
            { QStringLiteral("BIT"), FieldType::Boolean },
            { QStringLiteral("LOGICAL"), FieldType::Boolean },
            { QStringLiteral("LOGICAL1"), FieldType::Boolean },
            { QStringLiteral("BOOLEAN"), FieldType::Boolean },
            { QStringLiteral("BYTE"), FieldType::Byte },
            { QStringLiteral("TINYINT"), FieldType::Byte },
            { QStringLiteral("INTEGER1"), FieldType::Byte },
            { QStringLiteral("SHORT"), FieldType::Integer },
            { QStringLiteral("SMALLINT"), FieldType::Integer },
            { QStringLiteral("INTEGER2"), FieldType::Integer },
            { QStringLiteral("LONG"), FieldType::Long },
            { QStringLiteral("INT"), FieldType::Long },
            { QStringLiteral("INTEGER"), FieldType::Long },
            { QStringLiteral("INTEGER4"), FieldType::Long },
            { QStringLiteral("CURRENCY"), FieldType::Currency },
            { QStringLiteral("MONEY"), FieldType::Currency },
            { QStringLiteral("SINGLE"), FieldType::Single },
            { QStringLiteral("REAL"), FieldType::Single },
            { QStringLiteral("FLOAT4"), FieldType::Single },
            { QStringLiteral("IEEESINGLE"), FieldType::Single },
            { QStringLiteral("DOUBLE"), FieldType::Double },
            { QStringLiteral("FLOAT"), FieldType::Double },
            { QStringLiteral("FLOAT8"), FieldType::Double },
            { QStringLiteral("IEEEDOUBLE"), FieldType::Double },
            { QStringLiteral("NUMBER"), FieldType::Double },
            { QStringLiteral("NUMERIC"), FieldType::Double },
            { QStringLiteral("DECIMAL"), FieldType::Double },
            { QStringLiteral("DATE"), FieldType::Date },
            { QStringLiteral("TIME"), FieldType::Date },
            { QStringLiteral("DATETIME"), FieldType::Date },
            { QStringLiteral("TIMESTAMP"), FieldType::Date },
            { QStringLiteral("BINARY"), FieldType::Binary },
            { QStringLiteral("VARBINARY"), FieldType::Binary },
            { QStringLiteral("LONGBINARY"), FieldType::LongBinary },
            { QStringLiteral("IMAGE"), FieldType::LongBinary },
            { QStringLiteral("OLEOBJECT"), FieldType::LongBinary },
            { QStringLiteral("GENERAL"), FieldType::LongBinary },
            { QStringLiteral("GUID"), FieldType::Guid },
            { QStringLiteral("UNIQUEIDENTIFIER"), FieldType::Guid },
        };
        // The counter words are a Long that numbers itself. They return before the size is stored,
        // so a figure in parentheses after them has no effect.
        if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT")
            || word == QLatin1String("IDENTITY")) {
            f.type = FieldType::Long;
            f.autoIncrement = true;
            return f;
        }
        auto it = types.find(word);
        if (it == types.end())
            throw VqError(err::SqlSyntax,
                QStringLiteral("Error de sintaxis en la definición del campo '%1': tipo '%2' desconocido")
                    .arg(fieldName, word));
        f.type = *it;
        // Only the word TEXT without a size becomes 255 wide. VARCHAR without one keeps size 0,
        // and TEXT(50) keeps 50.
        if (f.type == FieldType::Text && word == QLatin1String("TEXT") && n == 0)
            n = 255;
        f.size = n;
        return f;
    }

    // Reads the value after DEFAULT. An invalid variant stands for NULL, which alterField's caller
    // below cannot tell from a missing DEFAULT.
    QVariant literal(DdlParser& p)
    {
        const Tok t = p.take();
        switch (t.kind) {
        case Tok::Str:
            // The double quotes keep a text apart from a number or a word once stored: DEFAULT '5'
            // gives "5" with its quotes, DEFAULT 5 gives a bare 5.
            return QVariant(QLatin1Char('"') + t.text + QLatin1Char('"'));
        case Tok::Num:
            return QVariant(t.text);
        case Tok::Word:
            if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                return QVariant();
            return QVariant(t.text); // True, False, Yes, No
        default:
            p.syntax();
        }
    }

    // Reads a parenthesised list of at least one column. When desc is given it grows in step with
    // the names, so (a DESC, b) gives a, b and true, false; ASC is accepted and changes nothing.
    QStringList columnList(DdlParser& p, QList<bool>* desc)
    {
        QStringList cols;
        p.expectOp('(');
        do {
            cols << p.name();
            bool d = false;
            if (p.accept("DESC"))
                d = true;
            else
                p.accept("ASC");
            if (desc)
                *desc << d;
        } while (p.acceptOp(','));
        p.expectOp(')');
        return cols;
    }

    // Column constraints after the type.
    void columnOptions(DdlParser& p, FieldDef& f, QList<IndexDef>* indexes)
    {
        // Options may come in any order, one per turn, until a token fits none of them. That
        // token, usually a comma or the closing parenthesis, stays for the caller.
        for (;;) {
            QString constraintName;
            if (p.accept("CONSTRAINT"))
                constraintName = p.name();
            if (p.accept("NOT")) {
                p.expect("NULL");
                f.required = true;
            } else if (p.accept("NULL")) {
            } else if (p.accept("PRIMARY")) {
                p.expect("KEY");
                IndexDef ix;
                ix.name = constraintName.isEmpty() ? QStringLiteral("PrimaryKey") : constraintName;
                ix.fields << f.name;
                ix.primary = ix.unique = true;
                // The list may be null, as ALTER COLUMN passes it; the words are then consumed and
                // no index is recorded.
                if (indexes)
                    indexes->append(ix);
            } else if (p.accept("UNIQUE")) {
                IndexDef ix;
                ix.name = constraintName.isEmpty() ? f.name : constraintName;
                ix.fields << f.name;
                ix.unique = true;
                if (indexes)
                    indexes->append(ix);
            } else if (p.accept("DEFAULT")) {
                f.defaultValue = literal(p);
            } else if (p.accept("WITH")) {
                p.take(); // COMPRESSION / COMP: no meaning here
            } else {
                // A constraint name must be followed by one of the options above. Without a name,
                // an unknown token simply ends the column.
                if (!constraintName.isEmpty())
                    p.syntax();
                return;
            }
        }
    }

    // A table constraint: [CONSTRAINT name] PRIMARY KEY (cols) | UNIQUE (cols).
    bool tableConstraint(DdlParser& p, QList<IndexDef>& indexes)
    {
        QString name;
        if (p.isWord(p.peek(), "CONSTRAINT")) {
            // On false nothing has been consumed, so the caller can read the same tokens as a
            // column. UNIQUE counts as a constraint only when an operator such as the parenthesis
            // follows, which leaves a column called UNIQUE possible.
            p.take();
            name = p.name();
        } else if (!p.isWord(p.peek(), "PRIMARY") && !(p.isWord(p.peek(), "UNIQUE") && p.peek2().kind == Tok::Op)) {
            return false;
        }
        IndexDef ix;
        if (p.accept("PRIMARY")) {
            p.expect("KEY");
            ix.primary = ix.unique = true;
            ix.name = name.isEmpty() ? QStringLiteral("PrimaryKey") : name;
        } else if (p.accept("UNIQUE")) {
            ix.unique = true;
        } else {
            throw VqError(err::SqlSyntax, QStringLiteral("Restricción no admitida en la definición de la tabla"));
        }
        ix.fields = columnList(p, &ix.descending);
        // An unnamed UNIQUE takes its name from its columns: UNIQUE (a, b) becomes a_b. A primary
        // key already has its name by now.
        if (ix.name.isEmpty())
            ix.name = name.isEmpty() ? ix.fields.join(QLatin1Char('_')) : name;
        indexes << ix;
        return true;
    }

} // namespace

// Returns true when the statement was carried out and false when it is blank or does not begin
// with one of the three words; in that case nothing was done. Errors in a definition statement are
// thrown, not returned.
bool runJetDdl(Database& db, const QString& sql)
{
    // Most statements change rows: their first letter spares the parser.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (i == sql.size())
        return false;
    const char16_t c = sql[i].toUpper().unicode();
    if (c != u'C' && c != u'A' && c != u'D')
        return false;
    DdlParser p(sql);
    // A copy, because the take below replaces the token that peek refers to, and the first word is
    // tested again afterwards. DELETE passes the letter test above and is turned away here.
    const Tok first = p.peek();
    if (!p.isWord(first, "CREATE") && !p.isWord(first, "ALTER") && !p.isWord(first, "DROP"))
        return false;
    p.take();
    if (p.isWord(first, "CREATE")) {
        if (p.accept("TABLE")) {
            TableDef def;
            def.name = p.name();
            p.expectOp('(');
            do {
                // In a do loop, continue jumps to the condition, so the comma after a constraint
                // is still consumed there before the next entry is read.
                if (tableConstraint(p, def.indexes))
                    continue;
                FieldDef f = jetType(p, p.name());
                columnOptions(p, f, &def.indexes);
                def.fields << f;
            } while (p.acceptOp(','));
            p.expectOp(')');
            p.end();
            db.createTable(def);
            return true;
        }
        IndexDef ix;
        // UNIQUE is optional, but INDEX must follow either way, so CREATE with any other object is
        // a syntax error.
        ix.unique = p.accept("UNIQUE");
        p.expect("INDEX");
        ix.name = p.name();
        p.expect("ON");
        const QString table = p.name();
        ix.fields = columnList(p, &ix.descending);
        if (p.accept("WITH")) {
            do {
                if (p.accept("PRIMARY"))
                    ix.primary = ix.unique = true;
                else if (p.accept("DISALLOW"))
                    p.expect("NULL");
                else if (p.accept("IGNORE")) {
                    p.expect("NULL");
                    ix.ignoreNulls = true;
                } else
                    p.syntax();
            } while (p.peek().kind == Tok::Word);
        }
        p.end();
        db.createIndex(table, ix);
        return true;
    }
    if (p.isWord(first, "DROP")) {
        if (p.accept("TABLE")) {
            const QString table = p.name();
            p.end();
            db.dropTable(table);
            return true;
        }
        p.expect("INDEX");
        const QString index = p.name();
        p.expect("ON");
        const QString table = p.name();
        p.end();
        db.dropIndex(table, index);
        return true;
    }
    // ALTER TABLE
    p.expect("TABLE");
    const QString table = p.name();
    if (p.accept("ADD")) {
        // A constraint becomes an index on the existing table and no field is added. Any other
        // word after ADD is read as a column, with or without COLUMN before it.
        if (p.isWord(p.peek(), "CONSTRAINT") || p.isWord(p.peek(), "PRIMARY")) {
            QList<IndexDef> indexes;
            tableConstraint(p, indexes);
            p.end();
            for (const auto& ix : indexes)
                db.createIndex(table, ix);
            return true;
        }
        p.accept("COLUMN");
        FieldDef f = jetType(p, p.name());
        QList<IndexDef> indexes;
        columnOptions(p, f, &indexes);
        p.end();
        // The field has to exist before the indexes that name it can be created.
        db.addField(table, f);
        for (const auto& ix : indexes)
            db.createIndex(table, ix);
        return true;
    }
    if (p.accept("ALTER")) {
        p.accept("COLUMN");
        const QString field = p.name();
        FieldDef f = jetType(p, field);
        columnOptions(p, f, nullptr);
        p.end();
        // The type and size change; the other properties stay.
        const TableDef def = db.tableDef(table);
        const FieldDef* old = def.field(field);
        if (!old)
            throw VqError(
                err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(field));
        // Starting from the stored field keeps the properties that the statement cannot express.
        // Counter numbering follows the new type: COUNTER turns it on and any other type turns it
        // off.
        FieldDef changed = *old;
        changed.type = f.type;
        changed.size = f.size;
        changed.autoIncrement = f.autoIncrement;
        // NOT NULL can switch this on, but leaving it out does not switch it off.
        if (f.required)
            changed.required = true;
        if (f.defaultValue.isValid())
            changed.defaultValue = f.defaultValue;
        db.alterField(table, field, changed);
        return true;
    }
    if (p.accept("DROP")) {
        if (p.accept("CONSTRAINT")) {
            // Constraints are stored as indexes under the constraint's name, so dropping one is
            // dropping that index.
            const QString index = p.name();
            p.end();
            db.dropIndex(table, index);
            return true;
        }
        p.accept("COLUMN");
        const QString field = p.name();
        p.end();
        db.deleteField(table, field);
        return true;
    }
    p.syntax();
}

} // namespace vq::db::detail
