/*
 * Fills dBASE tables from a template: abre keeps the template's raw header and its field list, and
 * escribe encodes the rows into one block of fixed-length records, puts them in an empty clone of
 * the template and renames that over the destination. codifica_en turns one value into the bytes
 * of its field and throws when it does not fit, so a bad value stops escribe before any file is
 * made. shapelib handles the table itself, through hooks that keep the working file in memory and
 * report a failed final write in a thread-local flag.
 */
#include "integrations/tabladbf.h"

#include "core/textoregistro.h"
#include "platform/error.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <shapefil.h>

namespace vq::integraciones {

// Setting a field again replaces its value but keeps its first place and spelling: pon("Importe",
// 1) and then pon("IMPORTE", 2) leave one entry, Importe, with 2.
void FilaDbf::pon(const QString& campo, const QVariant& valor)
{
    // Names that differ in length are different names, case aside.
    for (auto& [c, v] : valores)
        if (c.size() == campo.size() && c.compare(campo, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    valores.append({ campo, valor });
}

// A field never set gives an invalid QVariant, the same as one set to an invalid value, so the
// caller cannot tell the two apart.
QVariant FilaDbf::valor(const QString& campo) const
{
    for (const auto& [c, v] : valores)
        if (c.size() == campo.size() && c.compare(campo, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString busca_fichero_sin_mayusculas(const QString& carpeta, const QString& nombre)
{
    const QDir dir(carpeta);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    // With no match the path is built all the same, so that opening it fails and the error can
    // name the file that was wanted.
    return dir.filePath(nombre);
}

namespace {

    // Lets a unique_ptr close the table on every way out of a function, thrown errors included.
    struct DbfCerrado {
        void operator()(DBFInfo* h) const
        {
            if (h)
                DBFClose(h);
        }
    };
    using ManejadorDbf = std::unique_ptr<DBFInfo, DbfCerrado>;

    // shapelib's file calls on a copy in memory: the file is read whole when
    // opened and written whole when closed, so the rows it writes one by one
    // cost no system calls each. A failed final write is left in
    // g_fallo_memoria for the caller.
    struct FicheroMemoria {
        QString ruta;
        QByteArray datos;
        // May lie past the end of datos: a read there gives nothing, and a write first fills the
        // gap with zero bytes.
        qsizetype pos = 0;
        // A file that was only read is not written back at the close.
        bool cambiado = false;
    };
    // DBFClose returns nothing, so a write that fails inside it can only be told this way. One
    // flag per thread keeps tables written at the same time in different threads apart.
    thread_local bool g_fallo_memoria = false;

    // Valid only for handles that abre_memoria gave; shapelib treats them as opaque and just
    // passes them back.
    FicheroMemoria* memoria(SAFile f) { return reinterpret_cast<FicheroMemoria*>(f); }

    SAFile abre_memoria(const char* ruta, const char* modo)
    {
        auto f = std::make_unique<FicheroMemoria>();
        f->ruta = QFile::decodeName(ruta);
        if (std::strchr(modo, 'w')) {
            // Marked as changed at once, so that a new file is created at the close even if
            // nothing is written to it.
            f->cambiado = true;
        } else {
            QFile q(f->ruta);
            if (!q.open(QIODevice::ReadOnly))
                return nullptr;
            f->datos = q.readAll();
        }
        // The handle now owns the object; cierra_memoria takes it back and frees it.
        return reinterpret_cast<SAFile>(f.release());
    }

    // Like fread, it gives whole items only: with 10 bytes left, a request for 3 items of 4 bytes
    // gives 2 and moves the position by 8. The test for size 0 keeps the division valid.
    SAOffset lee_memoria(void* p, SAOffset tamano, SAOffset cuantos, SAFile h)
    {
        FicheroMemoria* f = memoria(h);
        if (tamano == 0)
            return 0;
        const qsizetype quedan = std::max<qsizetype>(0, f->datos.size() - f->pos);
        const SAOffset n = std::min<SAOffset>(cuantos, SAOffset(quedan) / tamano);
        std::memcpy(p, f->datos.constData() + f->pos, size_t(n * tamano));
        f->pos += qsizetype(n * tamano);
        return n;
    }

    SAOffset escribe_memoria(void* p, SAOffset tamano, SAOffset cuantos, SAFile h)
    {
        FicheroMemoria* f = memoria(h);
        const qsizetype n = qsizetype(tamano * cuantos);
        // Writing 4 bytes at position 10 of a 6-byte file makes it 14 bytes long, with zeros in
        // bytes 6 to 9.
        if (f->pos + n > f->datos.size())
            f->datos.resize(f->pos + n, '\0');
        std::memcpy(f->datos.data() + f->pos, p, size_t(n));
        f->pos += n;
        f->cambiado = true;
        return cuantos;
    }

    SAOffset busca_memoria(SAFile h, SAOffset desplazamiento, int desde)
    {
        FicheroMemoria* f = memoria(h);
        qsizetype base = 0;
        if (desde == SEEK_CUR)
            base = f->pos;
        else if (desde == SEEK_END)
            base = f->datos.size();
        f->pos = base + qsizetype(desplazamiento);
        return 0;
    }

    SAOffset posicion_memoria(SAFile h) { return SAOffset(memoria(h)->pos); }

    // Nothing to do before the close, when the whole file goes out.
    int vacia_memoria(SAFile) { return 0; }

    int cierra_memoria(SAFile h)
    {
        std::unique_ptr<FicheroMemoria> f(memoria(h));
        if (!f->cambiado)
            return 0;
        QFile q(f->ruta);
        // The flush brings out an error that would otherwise stay hidden in QFile's buffer until
        // its destructor.
        if (!q.open(QIODevice::WriteOnly | QIODevice::Truncate) || q.write(f->datos) != f->datos.size() || !q.flush()) {
            g_fallo_memoria = true;
            return EOF;
        }
        return 0;
    }

    SAHooks ganchos_memoria()
    {
        SAHooks g;
        // The defaults come first, so that the hooks not replaced below are still shapelib's own.
        SASetupDefaultHooks(&g);
        g.FOpen = abre_memoria;
        g.FRead = lee_memoria;
        g.FWrite = escribe_memoria;
        g.FSeek = busca_memoria;
        g.FTell = posicion_memoria;
        g.FFlush = vacia_memoria;
        g.FClose = cierra_memoria;
        return g;
    }

    VqError error_fichero_dbf(const QString& ruta)
    {
        return VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo %1").arg(QDir::toNativeSeparators(ruta)));
    }

} // namespace

PlantillaDbf PlantillaDbf::abre(const QString& carpeta, const QString& nombre)
{
    PlantillaDbf p;
    p.m_nombre = nombre;
    p.m_ruta = busca_fichero_sin_mayusculas(carpeta, nombre);
    QFile f(p.m_ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw error_fichero_dbf(p.m_ruta);
    const QByteArray inicio = f.read(32);
    if (inicio.size() < 32)
        throw error_fichero_dbf(p.m_ruta);
    // The header's length, low byte first: bytes 97 and 1 give 97 + 256 = 353.
    const int largo = uchar(inicio[8]) | (uchar(inicio[9]) << 8);
    f.seek(0);
    p.m_cabecera = f.read(largo);
    f.close();
    ManejadorDbf h(DBFOpen(QFile::encodeName(p.m_ruta).constData(), "rb"));
    // A file shorter than the length its header states is refused, since escribe later needs the
    // header complete.
    if (!h || p.m_cabecera.size() != largo)
        throw error_fichero_dbf(p.m_ruta);
    const int n = DBFGetFieldCount(h.get());
    // Byte 0 of a record is the deletion flag, so fields of widths 6, 8 and 3 start at 1, 7 and
    // 15.
    int posicion = 1;
    for (int i = 0; i < n; ++i) {
        char nombre_campo[XBASE_FLDNAME_LEN_READ + 1] = {};
        int ancho = 0;
        int decimales = 0;
        DBFGetFieldInfo(h.get(), i, nombre_campo, &ancho, &decimales);
        CampoDbf c;
        c.nombre = QString::fromLatin1(nombre_campo);
        c.tipo = DBFGetNativeFieldType(h.get(), i);
        c.ancho = ancho;
        c.decimales = decimales;
        c.indice = i;
        c.posicion = posicion;
        posicion += ancho;
        p.m_campos.push_back(c);
    }
    return p;
}

// The reference points into m_campos, so it must not outlive the template. escribe keeps such
// pointers while it encodes, which holds because nothing changes the list after abre.
const CampoDbf& PlantillaDbf::campo(const QString& nombre) const
{
    for (const CampoDbf& c : m_campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    throw VqError(err::ItemNotFound, QStringLiteral("El campo %1 no existe en %2").arg(nombre, m_nombre));
}

namespace {

    // The text of texto_numero_dbf written into out (room for 48 bytes);
    // gives its length.
    int escribe_numero_dbf(Currency valor, int decimales, char* out)
    {
        // Currency carries four decimals; any the field has beyond those are filled with zeros
        // further down.
        const int d = std::clamp(decimales, 0, 4);
        const Currency r = valor.roundHalfUp(d);
        const int64_t raw = r.raw();
        // Negating the lowest int64_t would overflow, so one is added before the change of sign
        // and again after it, as unsigned.
        const uint64_t absoluto = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
        char* p = out;
        if (raw < 0)
            *p++ = '-';
        p = std::to_chars(p, out + 24, absoluto / uint64_t(Currency::Scale)).ptr;
        // A field without decimals gets no point either. With 2 decimals -0.5 becomes "-0.50", and
        // with 6 decimals 12.3 becomes "12.300000".
        if (decimales > 0) {
            *p++ = '.';
            uint64_t fraccion = absoluto % uint64_t(Currency::Scale);
            char cifras[4];
            // Filled from the last digit back, so leading zeros are kept: a fraction of 0.05 gives
            // 0500, of which the first d digits are used.
            for (int i = 3; i >= 0; --i) {
                cifras[i] = char('0' + fraccion % 10);
                fraccion /= 10;
            }
            std::memcpy(p, cifras, size_t(d));
            p += d;
            // The limit of 20 keeps the text inside the caller's 48 bytes whatever the template
            // declares.
            for (int i = d; i < std::min(decimales, 20); ++i)
                *p++ = '0';
        }
        return int(p - out);
    }

} // namespace

QString texto_numero_dbf(Currency valor, int decimales)
{
    char texto[48];
    return QString::fromLatin1(texto, escribe_numero_dbf(valor, decimales, texto));
}

namespace {

    // The result counts only when ok is true, so the caller has to test it first.
    Currency numero_de(const QVariant& v, bool* ok)
    {
        *ok = true;
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
            return Currency::fromInt(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Currency::fromDouble(v.toDouble());
        case QMetaType::Bool:
            // True becomes -1, not 1.
            return Currency::fromInt(v.toBool() ? -1 : 0);
        default:
            break;
        }
        // Whatever type is not listed above goes through its text.
        Currency c;
        *ok = Currency::parse(v.toString(), c);
        return c;
    }

    QString texto_valor_mensaje(const QVariant& v)
    {
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toString();
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        return v.toString();
    }

} // namespace

QByteArray PlantillaDbf::codifica(const CampoDbf& campo, const QVariant& valor, const QString& documento) const
{
    QByteArray bytes(campo.ancho, ' ');
    codifica_en(campo, valor, documento, bytes.data());
    return bytes;
}

// destino must have room for campo.ancho bytes; no terminator is written. Each check comes before
// its copy, so a value that is refused leaves the field blank and its neighbours untouched.
void PlantillaDbf::codifica_en(const CampoDbf& campo, const QVariant& valor, const QString& documento, char* destino) const
{
    const auto no_cabe = [&] {
        return VqError(err::FieldTooSmall,
            QStringLiteral("El valor %1 del documento %2 no cabe en el campo %3 de %4")
                .arg(texto_valor_mensaje(valor), documento, campo.nombre, m_nombre));
    };
    std::memset(destino, ' ', size_t(campo.ancho));
    if (!valor.isValid() || valor.isNull())
        return;
    // Left-aligned bytes, padded with blanks.
    const auto pon = [&](const char* bytes, qsizetype n) {
        if (n > campo.ancho)
            throw no_cabe();
        std::memcpy(destino, bytes, size_t(n));
    };
    switch (campo.tipo) {
    case 'N':
    case 'F': {
        bool ok = false;
        const Currency n = numero_de(valor, &ok);
        // Text that cannot be read as a number is refused with the same message as a number that
        // is too long.
        if (!ok)
            throw no_cabe();
        char texto[48];
        const int largo = escribe_numero_dbf(n, campo.decimales, texto);
        // With width 6 and 2 decimals, 234.5 fits as "234.50", while 1234.5 needs the 7 bytes of
        // "1234.50" and is refused.
        if (largo > campo.ancho)
            throw no_cabe();
        // Right-aligned.
        std::memcpy(destino + campo.ancho - largo, texto, size_t(largo));
        return;
    }
    case 'D': {
        const QDate d = valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        // An invalid date leaves the field blank and is no error.
        if (!d.isValid())
            return;
        if (d.year() >= 1 && d.year() <= 9999) {
            char texto[9];
            // Zero padding keeps the text at 8 bytes: 5 March 2024 gives 20240305, and a year 33
            // starts with 0033.
            std::snprintf(texto, sizeof texto, "%04d%02d%02d", d.year(), d.month(), d.day());
            pon(texto, 8);
        } else {
            const QByteArray texto = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            pon(texto.constData(), texto.size());
        }
        return;
    }
    case 'L':
        pon(valor.toBool() ? "T" : "F", 1);
        return;
    default: {
        // A line break or a tab kept in a name would be a control byte in
        // the field, which an importer reads as the end of a record or a
        // column: a blank, as every record text for a file format.
        const QByteArray texto = blanquea_controles(toWindows1252(valor.toString()));
        // The width is checked on the converted bytes, one for each Windows-1252 character, so
        // "España" needs 6.
        pon(texto.constData(), texto.size());
        return;
    }
    }
}

void PlantillaDbf::escribe(const QString& destino, const std::vector<FilaDbf>& filas) const
{
    // Every row is encoded whole before a byte is written: a blank record
    // (not deleted) with each value set in its place.
    const int largo_registro = m_campos.empty() ? 1 : m_campos.back().posicion + m_campos.back().ancho;
    // Starting from blanks also sets each deletion flag to "not deleted" and leaves blank the
    // fields a row does not name.
    QByteArray registros(qsizetype(filas.size()) * largo_registro, ' ');
    // The fields by the names the rows give (as they give them).
    QHash<QString, const CampoDbf*> por_nombre;
    for (size_t r = 0; r < filas.size(); ++r) {
        const FilaDbf& f = filas[r];
        char* registro = registros.data() + qsizetype(r) * largo_registro;
        for (const auto& [nombre, valor] : f.valores) {
            // A name seen for the first time gets a null pointer here, filled in below, so campo
            // searches the list once per spelling and not once per row.
            const CampoDbf*& c = por_nombre[nombre];
            if (!c)
                c = &campo(nombre);
            codifica_en(*c, valor, f.documento, registro + c->posicion);
        }
    }

    // The folder is not created, and this is checked before any file is made.
    const QFileInfo info(destino);
    if (!info.absoluteDir().exists())
        throw VqError(err::FileIo,
            QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(info.absolutePath())));
    // shapelib names the file it creates itself: base name plus ".dbf".
    const QString temporal = info.absoluteDir().filePath(
        QStringLiteral("~vq-%1-%2.dbf").arg(info.completeBaseName()).arg(QCoreApplication::applicationPid()));
    // shapelib can put a .cpg code page file beside the table; chopped(4) takes off ".dbf" to get
    // its name.
    const auto limpia = [&] {
        QFile::remove(temporal);
        QFile::remove(temporal.chopped(4) + QStringLiteral(".cpg"));
    };
    // Cleans up and returns the error instead of throwing it, so that each throw stays visible
    // where it happens.
    const auto falla = [&] {
        limpia();
        return VqError(err::FileIo,
            QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(destino)));
    };
    {
        ManejadorDbf origen(DBFOpen(QFile::encodeName(m_ruta).constData(), "rb"));
        if (!origen)
            throw error_fichero_dbf(m_ruta);
        ManejadorDbf vacio(DBFCloneEmpty(origen.get(), QFile::encodeName(temporal).constData()));
        if (!vacio)
            throw falla();
        // Closed now so that the clone is complete on disk: the next open reads the whole file
        // into memory.
        vacio.reset();
        // The rows go through a copy in memory, written out whole at the close.
        SAHooks ganchos = ganchos_memoria();
        // Clears what an earlier table on this thread may have left.
        g_fallo_memoria = false;
        ManejadorDbf nuevo(DBFOpenLL(QFile::encodeName(temporal).constData(), "rb+", &ganchos));
        if (!nuevo)
            throw falla();
        // Closed before the temporary file is removed, or the close would write it again.
        const auto abandona = [&] {
            nuevo.reset();
            return falla();
        };
        // DBFWriteTuple copies nRecordLength bytes from the pointer it gets, so a length other
        // than ours would shift the rows or read past the block.
        if (DBFGetRecordCount(nuevo.get()) != 0 || nuevo->nRecordLength != largo_registro)
            throw abandona();
        for (int i = 0; i < int(filas.size()); ++i)
            if (!DBFWriteTuple(nuevo.get(), i, registros.data() + qsizetype(i) * largo_registro))
                throw abandona();
        // The close is what writes the file, so the flag means something only after it.
        nuevo.reset();
        if (g_fallo_memoria)
            throw falla();
    }
    // Only the table is renamed, so this file would stay behind under the temporary name.
    QFile::remove(temporal.chopped(4) + QStringLiteral(".cpg"));
    // The template's own header, with the new row count.
    QFile f(temporal);
    if (!f.open(QIODevice::ReadWrite))
        throw falla();
    QByteArray cabecera = m_cabecera;
    const quint32 n = quint32(filas.size());
    for (int b = 0; b < 4; ++b)
        cabecera[4 + b] = char((n >> (8 * b)) & 0xFF);
    // Reading first makes sure the file is at least as long as the header that is laid over it;
    // the seek then goes back to the start.
    const QByteArray escrita = f.read(cabecera.size());
    if (escrita.size() != cabecera.size() || !f.seek(0) || f.write(cabecera) != cabecera.size() || !f.flush())
        throw falla();
    f.close();
    // The temporary file is in the destination's own folder, so the rename stays within one file
    // system.
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        throw falla();
}

// The source is read before the destination is touched, so one that cannot be opened leaves the
// destination as it was.
void copia_entera(const QString& origen, const QString& destino)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        throw error_fichero_dbf(origen);
    const QByteArray datos = f.readAll();
    const QFileInfo info(destino);
    if (!info.absoluteDir().exists())
        throw VqError(err::FileIo,
            QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(info.absolutePath())));
    QSaveFile s(destino);
    // Only commit replaces the destination; on a failure before it, QSaveFile drops its temporary
    // file and the old contents stay.
    if (!s.open(QIODevice::WriteOnly) || s.write(datos) != datos.size() || !s.commit())
        throw VqError(
            err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(destino)));
}

} // namespace vq::integraciones
