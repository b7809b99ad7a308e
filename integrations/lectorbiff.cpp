/*
 * Reads the bytes of a binary Excel workbook (BIFF8) into sheets of typed cells. Compuesto first
 * treats the file as a compound document and joins the scattered sectors of its Workbook stream;
 * lee_registro then cuts that stream into records. lee_libro_biff goes over the workbook globals
 * to collect sheet offsets, formats and shared texts, and only then over each sheet, whose cells
 * refer to those lists by index. The little-endian helpers give 0 beyond the end of the data, so
 * short records yield zeros, while a broken structure ends the read with nullopt.
 */
#include "integrations/lectorbiff.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <cmath>
#include <cstring>

namespace vq::integraciones {

namespace {

    quint8 u8(const QByteArray& d, qsizetype p) { return p >= 0 && p < d.size() ? uchar(d[p]) : 0; }
    // Both bytes must lie inside the data, otherwise the result is 0; a single remaining byte is
    // not used.
    quint16 u16(const QByteArray& d, qsizetype p)
    {
        return p + 2 <= d.size() ? quint16(uchar(d[p]) | (uchar(d[p + 1]) << 8)) : 0;
    }
    quint32 u32(const QByteArray& d, qsizetype p) { return quint32(u16(d, p)) | (quint32(u16(d, p + 2)) << 16); }
    // Assembles the bits from little-endian bytes and copies them into the double, which avoids
    // alignment and aliasing trouble with a direct cast.
    double f64(const QByteArray& d, qsizetype p)
    {
        quint64 bits = quint64(u32(d, p)) | (quint64(u32(d, p + 4)) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // ---- Compound document

    constexpr quint32 kFinCadena = 0xFFFFFFFE;

    // Rebuilds streams from a file organised like a small disk: an allocation table says, for each
    // sector, which one comes next. abre must succeed before flujo is called, as it fills the
    // tables that the chains are followed with.
    class Compuesto {
    public:
        // The steps depend on each other: the allocation table is needed to follow the directory's
        // chain, and the directory's first entry says where the container of the small sectors
        // begins.
        bool abre(const QByteArray& d)
        {
            m_d = d;
            static const char firma[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
            // The size test guarantees that the fixed header fields read below lie inside the
            // file.
            if (d.size() < 512 || std::memcmp(d.constData(), firma, 8) != 0)
                return false;
            const int desplaza = u16(d, 0x1E);
            // The sector size is stored as a power of two: 9 means 512 bytes and 12 means 4096.
            if (desplaza != 9 && desplaza != 12)
                return false;
            m_sector = 1 << desplaza;
            m_mini = 1 << u16(d, 0x20);
            m_corte = u32(d, 0x38);
            // The sectors of the allocation table: 109 in the header, the
            // rest in chained sectors.
            QList<quint32> sectores_fat;
            // The 109 entries fill the header exactly: 0x4C + 109 * 4 = 512.
            for (int i = 0; i < 109; ++i)
                sectores_fat << u32(d, 0x4C + i * 4);
            quint32 difat = u32(d, 0x44);
            // Each extra sector holds entries up to its last four bytes, which name the next one;
            // with 512 bytes that is 127 entries and a link. The round counter bounds the loop
            // when the stored count is absurdly large.
            for (quint32 n = u32(d, 0x48), vueltas = 0; n > 0 && difat < kFinCadena && vueltas < 100000; --n, ++vueltas) {
                const qsizetype o = desplazamiento(difat);
                const int por_sector = m_sector / 4 - 1;
                for (int i = 0; i < por_sector; ++i)
                    sectores_fat << u32(d, o + i * 4);
                difat = u32(d, o + por_sector * 4);
            }
            const quint32 cuenta_fat = u32(d, 0x2C);
            for (quint32 i = 0; i < cuenta_fat && i < quint32(sectores_fat.size()); ++i) {
                const quint32 s = sectores_fat[qsizetype(i)];
                if (s >= kFinCadena)
                    break;
                const qsizetype o = desplazamiento(s);
                // A table sector that is not wholly in the file makes the document unusable, since
                // chains would be followed through wrong links.
                if (o + m_sector > d.size())
                    return false;
                for (int k = 0; k < m_sector / 4; ++k)
                    m_fat.push_back(u32(d, o + k * 4));
            }
            const QByteArray directorio = cadena(u32(d, 0x30), -1);
            for (qsizetype o = 0; o + 128 <= directorio.size(); o += 128) {
                Entrada e;
                // The stored length is in bytes and includes the closing null, which the loop
                // leaves out: Workbook has length 18, so i runs from 0 to 14 and gives eight
                // characters. The cap is the size of the name field.
                const int largo = std::min<int>(u16(directorio, o + 0x40), 64);
                for (int i = 0; i + 2 < largo; i += 2)
                    e.nombre += QChar(u16(directorio, o + i));
                e.tipo = uchar(directorio[o + 0x42]);
                e.inicio = u32(directorio, o + 0x74);
                e.tam = u32(directorio, o + 0x78);
                m_entradas << e;
            }
            // Entry 0 has to be the root storage, type 5; its start and size describe the
            // container that minicadena cuts from.
            if (m_entradas.isEmpty() || m_entradas[0].tipo != 5)
                return false;
            const quint32 inicio_minifat = u32(d, 0x3C);
            if (inicio_minifat < kFinCadena) {
                const QByteArray mf = cadena(inicio_minifat, -1);
                for (qsizetype o = 0; o + 4 <= mf.size(); o += 4)
                    m_minifat.push_back(u32(mf, o));
            }
            m_ministream = cadena(m_entradas[0].inicio, m_entradas[0].tam);
            return true;
        }

        // The stream of that name (without regard to case); nullopt when none.
        std::optional<QByteArray> flujo(const QString& nombre) const
        {
            // Type 2 is a stream, so storages of the same name are passed over. Streams below the
            // cutoff live in small sectors with their own table; one of exactly the cutoff size is
            // in ordinary sectors.
            for (const Entrada& e : m_entradas) {
                if (e.tipo != 2 || e.nombre.compare(nombre, Qt::CaseInsensitive) != 0)
                    continue;
                if (e.tam < m_corte)
                    return minicadena(e.inicio, e.tam);
                return cadena(e.inicio, e.tam);
            }
            return std::nullopt;
        }

    private:
        struct Entrada {
            QString nombre;
            int tipo = 0;
            quint32 inicio = 0;
            quint32 tam = 0;
        };

        // The header takes up the place of one sector, hence the + 1: with 512-byte sectors,
        // sector 0 starts at 512 and sector 2 at 1536.
        qsizetype desplazamiento(quint32 sector) const { return (qsizetype(sector) + 1) * m_sector; }

        // A chain of sectors from inicio; tam < 0: the whole chain.
        QByteArray cadena(quint32 inicio, qint64 tam) const
        {
            QByteArray r;
            QSet<quint32> vistos;
            // The visited set stops a chain that loops back on itself. The bound on the table's
            // size also stops the special markers just below the end-of-chain value, which are no
            // sector numbers.
            for (quint32 s = inicio; s < kFinCadena && s < quint32(m_fat.size()) && !vistos.contains(s); s = m_fat[s]) {
                vistos.insert(s);
                const qsizetype o = desplazamiento(s);
                if (o >= m_d.size())
                    break;
                r += m_d.mid(o, m_sector);
                if (tam >= 0 && r.size() >= tam)
                    break;
            }
            // The last sector is usually only partly used: a stream of 1000 bytes gathers 1024 and
            // is cut back. A chain that ended early stays shorter than tam.
            if (tam >= 0)
                r.truncate(qsizetype(tam));
            return r;
        }

        // Follows the small-sector table inside the container already read. There is no header to
        // skip here, so with 64 bytes small sector 3 starts at 192.
        QByteArray minicadena(quint32 inicio, qint64 tam) const
        {
            QByteArray r;
            QSet<quint32> vistos;
            for (quint32 s = inicio; s < kFinCadena && s < quint32(m_minifat.size()) && !vistos.contains(s);
                 s = m_minifat[s]) {
                vistos.insert(s);
                r += m_ministream.mid(qsizetype(s) * m_mini, m_mini);
                if (r.size() >= tam)
                    break;
            }
            r.truncate(qsizetype(tam));
            return r;
        }

        QByteArray m_d;
        int m_sector = 512;
        int m_mini = 64;
        quint32 m_corte = 4096;
        std::vector<quint32> m_fat;
        std::vector<quint32> m_minifat;
        QByteArray m_ministream;
        QList<Entrada> m_entradas;
    };

    // ---- Records

    struct Registro {
        quint16 tipo = 0;
        QByteArray datos;
        QList<QByteArray> continuaciones; // the CONTINUE records that follow
    };

    // The record types that are acted on; others are stepped over by their length.
    constexpr quint16 kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kSst = 0x00FC, kBoundSheet = 0x0085,
                      kXf = 0x00E0, kFormat = 0x041E, kDateMode = 0x0022, kNumber = 0x0203, kRk = 0x027E,
                      kMulRk = 0x00BD, kLabelSst = 0x00FD, kLabel = 0x0204, kBoolErr = 0x0205, kFormula = 0x0006,
                      kString = 0x0207;

    // The record at p (and its continuations); false at the stream's end or
    // on a cut record.
    bool lee_registro(const QByteArray& s, qsizetype& p, Registro& r)
    {
        if (p + 4 > s.size())
            return false;
        r.tipo = u16(s, p);
        const quint16 largo = u16(s, p + 2);
        if (p + 4 + largo > s.size())
            return false;
        r.datos = s.mid(p + 4, largo);
        r.continuaciones.clear();
        p += 4 + largo;
        // A record's data is limited in size, and longer content spills into the CONTINUE records
        // right behind it. They are kept apart and not joined, because Cursor needs to know where
        // each one begins.
        while (p + 4 <= s.size() && u16(s, p) == kContinue) {
            const quint16 l = u16(s, p + 2);
            if (p + 4 + l > s.size())
                return false;
            r.continuaciones << s.mid(p + 4, l);
            p += 4 + l;
        }
        return true;
    }

    // Reads across a record and its continuations; inside the characters of
    // a string, a continuation begins with the string's flags again.
    class Cursor {
    public:
        explicit Cursor(const Registro& r)
        {
            m_trozos << r.datos << r.continuaciones;
        }
        // Steps over used-up or empty pieces before reading. It treats a border as if it were not
        // there, which is right for numbers and string headers but not for characters.
        bool byte(quint8& b)
        {
            while (m_t < m_trozos.size() && m_p >= m_trozos[m_t].size()) {
                ++m_t;
                m_p = 0;
            }
            if (m_t >= m_trozos.size())
                return false;
            b = uchar(m_trozos[m_t][m_p++]);
            return true;
        }
        bool entero16(quint16& v)
        {
            quint8 a, b;
            if (!byte(a) || !byte(b))
                return false;
            v = quint16(a | (b << 8));
            return true;
        }
        bool entero32(quint32& v)
        {
            quint16 a, b;
            if (!entero16(a) || !entero16(b))
                return false;
            v = quint32(a) | (quint32(b) << 16);
            return true;
        }
        bool salta(qint64 n)
        {
            quint8 b;
            for (; n > 0; --n)
                if (!byte(b))
                    return false;
            return true;
        }
        // Takes characters piece by piece. If ten wide characters start with 12 bytes left, six
        // come from this piece; the next one opens with a flag byte, and if that says narrow, the
        // other four take one byte each.
        bool caracteres(int n, bool anchos, QString& t)
        {
            t.reserve(t.size() + n);
            while (n > 0) {
                if (m_t < m_trozos.size() && m_p >= m_trozos[m_t].size()) {
                    // The string goes on in the next continuation, which
                    // says again whether its characters are wide.
                    ++m_t;
                    m_p = 0;
                    quint8 banderas;
                    if (!byte(banderas))
                        return false;
                    anchos = banderas & 1;
                }
                if (m_t >= m_trozos.size())
                    return false;
                const QByteArray& d = m_trozos[m_t];
                while (n > 0 && m_p + (anchos ? 2 : 1) <= d.size()) {
                    if (anchos) {
                        t += QChar(u16(d, m_p));
                        m_p += 2;
                    } else {
                        t += QChar(uchar(d[m_p]));
                        m_p += 1;
                    }
                    --n;
                }
                if (n > 0 && m_p < d.size() && m_p + 2 > d.size())
                    return false; // half a wide character
            }
            return true;
        }
        // A string of the shared list: length, flags, runs, extension.
        bool cadena_unicode(QString& t)
        {
            quint16 cch;
            quint8 banderas;
            if (!entero16(cch) || !byte(banderas))
                return false;
            quint16 runs = 0;
            quint32 ext = 0;
            // The optional counts stand before the characters, in this order, while the data they
            // measure comes after them.
            if ((banderas & 0x08) && !entero16(runs))
                return false;
            if ((banderas & 0x04) && !entero32(ext))
                return false;
            t.clear();
            // The order of the chain matters: characters first, then four bytes per formatting
            // run, then the extension. Skipping these leaves the cursor on the next string of the
            // list.
            return caracteres(cch, banderas & 1, t) && salta(qint64(runs) * 4) && salta(ext);
        }

    private:
        QList<QByteArray> m_trozos;
        qsizetype m_t = 0;
        qsizetype m_p = 0;
    };

    // An XLUnicodeString inside one record's data at p.
    QString cadena_simple(const QByteArray& d, qsizetype p, bool largo16)
    {
        const int cch = largo16 ? u16(d, p) : u8(d, p);
        p += largo16 ? 2 : 1;
        const bool anchos = u8(d, p) & 1;
        ++p;
        QString t;
        for (int i = 0; i < cch && p < d.size(); ++i) {
            t += anchos ? QChar(u16(d, p)) : QChar(uchar(d[p]));
            p += anchos ? 2 : 1;
        }
        return t;
    }

    // Unpacks a number squeezed into 32 bits. Bit 1 marks a signed 30-bit integer, otherwise the
    // upper 30 bits are the top of a double; bit 0 asks for a division by 100. For 49383 both bits
    // are set, the shift gives 12345 and the result is 123.45.
    double valor_rk(quint32 rk)
    {
        double v;
        if (rk & 2) {
            v = double(qint32(rk) >> 2);
        } else {
            const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
            std::memcpy(&v, &bits, sizeof v);
        }
        return (rk & 1) ? v / 100 : v;
    }

    QString nombre_error(quint8 codigo)
    {
        switch (codigo) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        case 0x2A:
            return QStringLiteral("#N/A");
        default:
            return QStringLiteral("#ERROR");
        }
    }

    // A number format that shows a date or a time.
    bool formato_fecha(int indice, const QHash<int, QString>& formatos)
    {
        // Built-in formats are known by number and need no format text in the file: 14 to 22 are
        // dates and times, 45 to 47 times.
        if ((indice >= 14 && indice <= 22) || (indice >= 45 && indice <= 47))
            return true;
        const auto it = formatos.constFind(indice);
        if (it == formatos.constEnd())
            return false;
        // Looks for a date letter in the part of the format that is code. Quoted text, bracketed
        // parts and the character after a backslash do not count, so dd/mm/yyyy is a date but
        // [Red]0.00 and 0.00 "dias" are not.
        bool comillas = false, corchete = false, escape = false;
        for (const QChar c : *it) {
            if (escape) {
                escape = false;
                continue;
            }
            if (c == u'\\') {
                escape = true;
            } else if (c == u'"') {
                comillas = !comillas;
            } else if (comillas) {
            } else if (c == u'[') {
                corchete = true;
            } else if (c == u']') {
                corchete = false;
            } else if (!corchete && QStringLiteral("dmyhsDMYHS").contains(c)) {
                return true;
            }
        }
        return false;
    }

} // namespace

QString texto_fecha_biff(double serie, bool fechas_1904)
{
    // The whole part of the serial counts days and the fraction is the share of a day, rounded to
    // the second because most times have no exact binary form: 0.75 gives 64800 seconds, 18:00:00.
    const qint64 dias = qint64(std::floor(serie));
    const qint64 segundos = qint64(std::llround((serie - double(dias)) * 86400.0));
    QDate d;
    // The 1900 calendar of Excel contains a 29 February that never existed, as serial 60. Starting
    // one day earlier from 61 on makes up for it: serial 1 is 1 January 1900 and serial 61 is 1
    // March 1900.
    if (fechas_1904)
        d = QDate(1904, 1, 1).addDays(dias);
    else
        d = dias >= 61 ? QDate(1899, 12, 30).addDays(dias) : QDate(1899, 12, 31).addDays(dias);
    const QTime h = QTime(0, 0).addSecs(int(segundos % 86400));
    // Day 0 with a fraction is a time of day without a date, so only the time is shown.
    if (dias == 0 && segundos > 0)
        return h.toString(QStringLiteral("HH:mm:ss"));
    if (segundos == 0)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + h.toString(QStringLiteral("HH:mm:ss"));
}

// Returns nullopt when the container, the globals or the start of a sheet cannot be read. A sheet
// that breaks off later keeps the cells read up to there.
std::optional<LibroBiff> lee_libro_biff(const QByteArray& fichero)
{
    Compuesto c;
    if (!c.abre(fichero))
        return std::nullopt;
    const std::optional<QByteArray> flujo = c.flujo(QStringLiteral("Workbook"));
    if (!flujo)
        return std::nullopt;
    const QByteArray& s = *flujo;

    LibroBiff libro;
    QStringList compartidos;
    QList<int> formato_xf;
    QHash<int, QString> formatos;
    struct Hoja {
        quint32 inicio;
        QString nombre;
        bool datos;
    };
    QList<Hoja> hojas;

    // The workbook globals: up to their end record.
    qsizetype p = 0;
    Registro r;
    // 0x0600 is the BIFF8 version; earlier ones store strings differently and are refused.
    if (!lee_registro(s, p, r) || r.tipo != kBof || u16(r.datos, 0) != 0x0600)
        return std::nullopt;
    for (;;) {
        if (!lee_registro(s, p, r))
            return std::nullopt;
        if (r.tipo == kEof)
            break;
        switch (r.tipo) {
        case kBoundSheet:
            // The first field is the stream offset of the sheet's own BOF record. Entries that are
            // not worksheets, such as charts, stay in the list with the flag off, so sheet
            // positions match the workbook's.
            hojas.push_back({ u32(r.datos, 0), cadena_simple(r.datos, 6, false), u8(r.datos, 5) == 0 });
            break;
        case kXf:
            // Cells name their format by its position in this list, so each XF record has to be
            // appended, in file order.
            formato_xf << u16(r.datos, 2);
            break;
        case kFormat:
            formatos.insert(u16(r.datos, 0), cadena_simple(r.datos, 2, true));
            break;
        case kDateMode:
            // Cells keep the raw serial, so this flag has to go along to texto_fecha_biff when a
            // date is shown.
            libro.fechas_1904 = u16(r.datos, 0) != 0;
            break;
        case kSst: {
            Cursor cur(r);
            quint32 total, unicas;
            // The first count covers all uses in the workbook and is read only to get past it; the
            // second says how many strings follow.
            if (!cur.entero32(total) || !cur.entero32(unicas))
                return std::nullopt;
            for (quint32 i = 0; i < unicas; ++i) {
                QString t;
                if (!cur.cadena_unicode(t))
                    return std::nullopt;
                compartidos << t;
            }
            break;
        }
        default:
            break;
        }
    }

    // Two steps lead from a cell to its format: the cell's index picks an XF entry, which holds
    // the number of the format. An index outside the list counts as no date.
    auto es_fecha = [&](int xf) { return xf < formato_xf.size() && formato_fecha(formato_xf[xf], formatos); };
    auto numero = [&](double v, int xf) {
        CeldaBiff c;
        c.tipo = es_fecha(xf) ? CeldaBiff::Tipo::Fecha : CeldaBiff::Tipo::Numero;
        c.numero = v;
        return c;
    };

    for (const Hoja& h : hojas) {
        HojaBiff hoja;
        hoja.nombre = h.nombre;
        hoja.hoja_de_datos = h.datos;
        // Each sheet is read from its stored offset, independently of where the previous one
        // ended.
        qsizetype q = h.inicio;
        Registro b;
        if (!lee_registro(s, q, b) || b.tipo != kBof)
            return std::nullopt;
        // The dimensions come from the cells actually stored: a single cell at row 4, column 2,
        // both from 0, gives 5 rows and 3 columns.
        auto pon = [&](int fila, int columna, const CeldaBiff& c) {
            hoja.celdas.insert(HojaBiff::clave(fila, columna), c);
            hoja.filas = std::max(hoja.filas, fila + 1);
            hoja.columnas = std::max(hoja.columnas, columna + 1);
        };
        while (lee_registro(s, q, b) && b.tipo != kEof) {
            const QByteArray& d = b.datos;
            // Read before the type is known; the three values mean something only in the cell
            // records handled below.
            const int fila = u16(d, 0);
            const int columna = u16(d, 2);
            const int xf = u16(d, 4);
            switch (b.tipo) {
            case kNumber:
                pon(fila, columna, numero(f64(d, 6), xf));
                break;
            case kRk:
                pon(fila, columna, numero(valor_rk(u32(d, 6)), xf));
                break;
            case kMulRk:
                // One record holds neighbouring cells of a row, each with two bytes of format
                // index and four of number, and closes with the last column in two bytes, which
                // the bound leaves out. Three cells make 4 + 18 + 2 = 24 bytes, so o takes 4, 10
                // and 16.
                for (qsizetype o = 4, k = 0; o + 6 <= d.size() - 2; o += 6, ++k)
                    pon(fila, columna + int(k), numero(valor_rk(u32(d, o + 2)), u16(d, o)));
                break;
            case kLabelSst: {
                CeldaBiff c;
                c.tipo = CeldaBiff::Tipo::Texto;
                // value gives an empty text for an index outside the shared list.
                c.texto = compartidos.value(qsizetype(u32(d, 6)));
                pon(fila, columna, c);
                break;
            }
            case kLabel: {
                CeldaBiff c;
                c.tipo = CeldaBiff::Tipo::Texto;
                c.texto = cadena_simple(d, 6, true);
                pon(fila, columna, c);
                break;
            }
            case kBoolErr: {
                CeldaBiff c;
                // Byte 7 says whether byte 6 is an error code or a truth value.
                if (u8(d, 7) != 0) {
                    c.tipo = CeldaBiff::Tipo::Error;
                    c.texto = nombre_error(u8(d, 6));
                } else {
                    c.tipo = CeldaBiff::Tipo::Logico;
                    c.numero = u8(d, 6) ? 1 : 0;
                }
                pon(fila, columna, c);
                break;
            }
            case kFormula: {
                CeldaBiff c;
                // The result takes eight bytes from 6. With 0xFFFF in the last two it is not a
                // number, and byte 6 gives its kind, with byte 8 holding the truth value or error
                // code.
                if (u16(d, 12) == 0xFFFF) {
                    switch (u8(d, 6)) {
                    case 0: { // a text: in the STRING record that follows
                        // A separate position looks ahead, so q stays put; the main loop then
                        // meets the STRING record itself and passes over it. If no readable text
                        // follows, the cell keeps its default type.
                        qsizetype q2 = q;
                        Registro t;
                        if (lee_registro(s, q2, t) && t.tipo == kString) {
                            Cursor cur(t);
                            QString texto;
                            quint16 cch;
                            quint8 banderas;
                            if (cur.entero16(cch) && cur.byte(banderas) && cur.caracteres(cch, banderas & 1, texto)) {
                                c.tipo = CeldaBiff::Tipo::Texto;
                                c.texto = texto;
                            }
                        }
                        break;
                    }
                    case 1:
                        c.tipo = CeldaBiff::Tipo::Logico;
                        c.numero = u8(d, 8) ? 1 : 0;
                        break;
                    case 2:
                        c.tipo = CeldaBiff::Tipo::Error;
                        c.texto = nombre_error(u8(d, 8));
                        break;
                    case 3:
                        // A formula whose result is the empty text, which has no STRING record to
                        // look for.
                        c.tipo = CeldaBiff::Tipo::Texto;
                        break;
                    default:
                        break;
                    }
                } else {
                    c = numero(f64(d, 6), xf);
                }
                // Set after the branches, because the numeric one replaces the whole cell and
                // would clear it.
                c.formula = true;
                pon(fila, columna, c);
                break;
            }
            default:
                break;
            }
        }
        libro.hojas << hoja;
    }
    return libro;
}

} // namespace vq::integraciones
