/*
 * Offers registry-style keys and values kept in the program's own stores. A key name is split into
 * a root and a path by separa_clave_raiz, and ClaveRegistro then decides where that key lives:
 * paths under the settings key of HKEY_CURRENT_USER go to the settings store, the rest to a tree
 * held in one text file in .reg format. The tree is read anew for an operation and written back
 * whole after a change, so it is not cached between calls. The handles cQueryReg gives out stand
 * for a root and a path and last until CloseKey.
 */
#include "core/registroclaves.h"

#include "core/empresa.h"
#include "platform/error.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <functional>
#include <optional>
#include <vector>

namespace vq {

namespace {

    // Result codes with the numbers the Windows registry calls use; 0 is success, so callers can
    // compare any result with it.
    constexpr int32_t kRegOk = 0;
    constexpr int32_t kRegNoEsta = 2;
    constexpr int32_t kRegDenegado = 5;
    constexpr int32_t kRegNoHayMas = 259;
    constexpr int32_t kRegHandleMalo = 6;

    // abreviatura includes its backslash, so a path matches it only when the abbreviation is its
    // whole first part.
    struct RaizRegistro {
        const char* nombre;
        const char* abreviatura;
        int32_t handle;
    };
    // In the order the abbreviations are tried.
    const RaizRegistro kRaices[] = {
        { "HKEY_CLASSES_ROOT", "HKCR\\", HKEY_CLASSES_ROOT },
        { "HKEY_CURRENT_USER", "HKCU\\", HKEY_CURRENT_USER },
        { "HKEY_LOCAL_MACHINE", "HKLM\\", HKEY_LOCAL_MACHINE },
        { "HKEY_USERS", "HKU\\", HKEY_USERS },
        { "HKEY_CURRENT_CONFIG", "HKCC\\", HKEY_CURRENT_CONFIG },
        { "HKEY_DYN_DATA", "HKDD\\", HKEY_DYN_DATA },
        { "HKEY_PERFORMANCE_DATA", "HKPD\\", HKEY_PERFORMANCE_DATA },
    };

    // A range test: it relies on the root constants lying between HKEY_CLASSES_ROOT and
    // HKEY_DYN_DATA, and on the handles given out by OpenKeyEx staying outside that range.
    bool es_raiz(int32_t h) { return h >= HKEY_CLASSES_ROOT && h <= HKEY_DYN_DATA; }

    QString nombre_raiz(int32_t h)
    {
        for (const auto& r : kRaices)
            if (r.handle == h)
                return QString::fromLatin1(r.nombre);
        return QStringLiteral("HKEY_CLASSES_ROOT");
    }

    bool mismo_nombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // Empty parts are dropped, so a leading, trailing or doubled backslash makes no difference. An
    // empty path gives no parts and means the root itself.
    QStringList partes_ruta(const QString& ruta) { return ruta.split(u'\\', Qt::SkipEmptyParts); }

    // ---- The key tree kept in its file --------------------------------------

    struct NodoRegistro {
        QString nombre;
        // The value with an empty name is the key's default value, written as @ in the file.
        QList<ValorRegistro> valores;
        // Held by value: adding or removing a child can move its siblings, so a pointer from hijo
        // or busca is good only until the list that holds the node changes.
        std::vector<NodoRegistro> hijos;

        NodoRegistro* hijo(const QString& n)
        {
            for (auto& h : hijos)
                if (mismo_nombre(h.nombre, n))
                    return &h;
            return nullptr;
        }
        ValorRegistro* valor(const QString& n)
        {
            for (auto& v : valores)
                if (mismo_nombre(v.nombre, n))
                    return &v;
            return nullptr;
        }
    };

    // Backslashes are doubled first; in the other order the ones just put before the quotes would
    // be doubled too.
    QString escapa_reg(const QString& s)
    {
        QString r = s;
        r.replace(u'\\', QStringLiteral("\\\\"));
        r.replace(u'"', QStringLiteral("\\\""));
        return r;
    }

    // Bytes 10 and 255 give "0a,ff", the form lee_hex reads back.
    QString hex_reg(const QByteArray& b)
    {
        QStringList p;
        for (unsigned char c : b)
            p << QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0'));
        return p.join(u',');
    }

    // Gives the line that carga can read back: @ or the quoted name, then quoted text, dword: with
    // eight hex digits (255 gives 000000ff), or hex with the type number in parentheses.
    QString linea_valor_reg(const ValorRegistro& v)
    {
        const QString nombre = v.nombre.isEmpty() ? QStringLiteral("@") : u'"' + escapa_reg(v.nombre) + u'"';
        if (v.tipo == REG_DWORD)
            return nombre + QStringLiteral("=dword:%1").arg(v.numero, 8, 16, QLatin1Char('0'));
        if (v.tipo == REG_SZ || v.tipo == REG_EXPAND_SZ || v.tipo == REG_MULTI_SZ) {
            const QString sin_fin = v.texto.endsWith(QChar(0)) ? v.texto.chopped(1) : QString();
            // The quoted form is read back with exactly one NUL added and has to fit on one line.
            // A text without its final NUL, with a NUL inside or with a line break would come back
            // changed, so it goes out as hex.
            if (v.tipo == REG_SZ && v.texto.endsWith(QChar(0)) && !sin_fin.contains(QChar(0))
                && !sin_fin.contains(u'\n') && !sin_fin.contains(u'\r'))
                return nombre + u'=' + u'"' + escapa_reg(sin_fin) + u'"';
            QByteArray b;
            for (QChar c : v.texto) {
                // Low byte first: "A" is written as 41,00.
                b.append(char(c.unicode() & 0xFF));
                b.append(char(c.unicode() >> 8));
            }
            return nombre + QStringLiteral("=hex(%1):").arg(v.tipo) + hex_reg(b);
        }
        return nombre + QStringLiteral("=hex(%1):").arg(v.tipo) + hex_reg(v.bytes);
    }

    void escribe_nodo_reg(QTextStream& out, const NodoRegistro& n, const QString& ruta)
    {
        // A key that has only sub-keys gets no heading, because reading a child's path makes its
        // parents again. A key with neither values nor sub-keys needs one, or it would be gone at
        // the next reading.
        if (!n.valores.isEmpty() || n.hijos.empty()) {
            out << u'[' << ruta << QStringLiteral("]\r\n");
            for (const auto& v : n.valores)
                out << linea_valor_reg(v) << QStringLiteral("\r\n");
            out << QStringLiteral("\r\n");
        }
        for (const auto& h : n.hijos)
            escribe_nodo_reg(out, h, ruta + u'\\' + h.nombre);
    }

    // Reads a quoted text from position i (at the opening quote); i ends past
    // the closing quote.
    QString lee_entrecomillado(const QString& s, int& i)
    {
        QString r;
        for (++i; i < s.size(); ++i) {
            if (s[i] == u'\\' && i + 1 < s.size()) {
                // Undoes escapa_reg: the backslash is dropped and the next character kept as it
                // is, so an escaped quote does not end the text.
                r += s[++i];
                continue;
            }
            if (s[i] == u'"') {
                ++i;
                break;
            }
            r += s[i];
        }
        return r;
    }

    QByteArray lee_hex(const QString& s)
    {
        QByteArray b;
        for (const QString& p : s.split(u',', Qt::SkipEmptyParts))
            b.append(char(p.trimmed().toUInt(nullptr, 16)));
        return b;
    }

    // Holds the whole tree for the length of one operation. The constructor reads the file;
    // changes to the nodes stay in memory until guarda is called.
    class ArbolRegistro {
    public:
        ArbolRegistro()
        {
            // The roots have to exist before the file is read, because carga hangs the keys under
            // them through crea.
            for (const auto& r : kRaices)
                m_raices.push_back(NodoRegistro { QString::fromLatin1(r.nombre), {}, {} });
            carga();
        }

        NodoRegistro* raiz(int32_t h)
        {
            const QString n = nombre_raiz(h);
            for (auto& r : m_raices)
                if (r.nombre == n)
                    return &r;
            return &m_raices.front();
        }

        // Walks the path one part at a time, ignoring case, and gives nullptr at the first part
        // that is missing; an empty path gives the root. The pointer belongs to this tree and dies
        // with it.
        NodoRegistro* busca(int32_t h, const QString& ruta)
        {
            NodoRegistro* n = raiz(h);
            for (const QString& p : partes_ruta(ruta)) {
                n = n->hijo(p);
                if (!n)
                    return nullptr;
            }
            return n;
        }

        // Like busca, but adds the parts that are missing: for A\B\C with only A there, B and C
        // are made without values. Nothing is saved yet.
        NodoRegistro* crea(int32_t h, const QString& ruta)
        {
            NodoRegistro* n = raiz(h);
            for (const QString& p : partes_ruta(ruta)) {
                NodoRegistro* s = n->hijo(p);
                if (!s) {
                    n->hijos.push_back(NodoRegistro { p, {}, {} });
                    // Taken after push_back, which may have moved the children in memory.
                    s = &n->hijos.back();
                }
                n = s;
            }
            return n;
        }

        // Removes the node with all its sub-keys; an empty path, the root itself, is refused. The
        // node is erased from its parent's list, which is why the parent is looked up and not the
        // node.
        bool quita(int32_t h, const QString& ruta)
        {
            QStringList p = partes_ruta(ruta);
            if (p.isEmpty())
                return false;
            const QString ultimo = p.takeLast();
            NodoRegistro* padre = busca(h, p.join(u'\\'));
            if (!padre)
                return false;
            for (auto it = padre->hijos.begin(); it != padre->hijos.end(); ++it)
                if (mismo_nombre(it->nombre, ultimo)) {
                    padre->hijos.erase(it);
                    return true;
                }
            return false;
        }

        // QSaveFile replaces the old file only at commit, so a failed write leaves the previous
        // contents in place. False means that the change exists only in this object.
        bool guarda() const
        {
            const QString f = fichero_registro();
            // QSaveFile does not make the folder, which may be missing at the first save.
            QDir().mkpath(QFileInfo(f).absolutePath());
            QSaveFile out(f);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            QString texto;
            QTextStream s(&texto);
            s << QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
            for (const auto& r : m_raices)
                for (const auto& h : r.hijos)
                    escribe_nodo_reg(s, h, r.nombre + u'\\' + h.nombre);
            s.flush();
            out.write(texto.toUtf8());
            return out.commit();
        }

        // The same format for a single key under the given path; the registry file itself is not
        // touched.
        static QString texto_de(const NodoRegistro& n, const QString& ruta)
        {
            QString texto;
            QTextStream s(&texto);
            s << QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
            escribe_nodo_reg(s, n, ruta);
            s.flush();
            return texto;
        }

    private:
        void carga()
        {
            QFile f(fichero_registro());
            // Without a file that can be opened, the tree is just its empty roots.
            if (!f.open(QIODevice::ReadOnly))
                return;
            const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
            NodoRegistro* actual = nullptr;
            for (QString l : lineas) {
                // Also takes off the carriage return that the split on line feeds leaves behind.
                l = l.trimmed();
                if (l.startsWith(u'[') && l.endsWith(u']')) {
                    QString ruta = l.mid(1, l.size() - 2);
                    // Cuts the root off ruta and leaves the rest for crea: the heading
                    // [HKEY_USERS\A\B] gives HKEY_USERS and A\B.
                    const int32_t h = cQueryReg::separa_clave_raiz(ruta, HKEY_CLASSES_ROOT);
                    actual = crea(h, ruta);
                    continue;
                }
                // Value lines count only below a key heading. The title line, blank lines and
                // lines that start with neither a quote nor @ are passed over.
                if (!actual || l.isEmpty() || !(l.startsWith(u'"') || l.startsWith(u'@')))
                    continue;
                ValorRegistro v;
                int i = 0;
                if (l[0] == u'@')
                    i = 1;
                else
                    v.nombre = lee_entrecomillado(l, i);
                if (i >= l.size() || l[i] != u'=')
                    continue;
                const QString dato = l.mid(i + 1);
                if (dato.startsWith(u'"')) {
                    int j = 0;
                    v.tipo = REG_SZ;
                    // The NUL that linea_valor_reg left out is put back, so tamano gives the same
                    // length as before saving.
                    v.texto = lee_entrecomillado(dato, j) + QChar(0);
                } else if (dato.startsWith(QLatin1String("dword:"))) {
                    v.tipo = REG_DWORD;
                    v.numero = dato.mid(6).toUInt(nullptr, 16);
                } else if (dato.startsWith(QLatin1String("hex("))) {
                    const int cierre = dato.indexOf(QLatin1String("):"));
                    // The type number is read in decimal, as it was written. In "hex(2):41,00"
                    // cierre is 5, the type is the one character from 4, and the bytes begin at 7.
                    v.tipo = dato.mid(4, cierre - 4).toInt();
                    const QByteArray b = lee_hex(dato.mid(cierre + 2));
                    if (v.tipo == REG_SZ || v.tipo == REG_EXPAND_SZ || v.tipo == REG_MULTI_SZ) {
                        // Two bytes make one character, low byte first; an odd byte at the end is
                        // dropped.
                        for (int k = 0; k + 1 < b.size(); k += 2)
                            v.texto += QChar(ushort(uchar(b[k]) | (uchar(b[k + 1]) << 8)));
                    } else {
                        v.bytes = b;
                    }
                } else {
                    continue;
                }
                actual->valores.append(v);
            }
        }

        std::vector<NodoRegistro> m_raices;
    };

    // ---- Where a key lives: the settings store or the tree --------------------

    // Parts of a sub-key path under the settings key of HKEY_CURRENT_USER, or
    // nullopt when the key is elsewhere.
    std::optional<QStringList> bajo_ajustes(int32_t raiz, const QString& ruta)
    {
        // This choice sends a key to one store or the other. What remains after the settings key
        // is nothing (the settings key itself), one part (an application) or two (application and
        // section); the members of ClaveRegistro branch on that count.
        if (raiz != HKEY_CURRENT_USER)
            return std::nullopt;
        const QStringList p = partes_ruta(ruta);
        const QStringList base = partes_ruta(kClaveAjustes);
        if (p.size() < base.size())
            return std::nullopt;
        for (int i = 0; i < base.size(); ++i)
            if (!mismo_nombre(p[i], base[i]))
                return std::nullopt;
        return p.mid(base.size());
    }

    // Key names may come in any case, so the two known titles are returned in their own spelling
    // before the store is asked; other names pass unchanged.
    QString aplicacion_ajustes(const QString& nombre)
    {
        for (const QString& a : { kAppTitle, kAplicacionAnterior })
            if (mismo_nombre(a, nombre))
                return a;
        return nombre;
    }

    bool seccion_existe(const QString& app, const QString& seccion)
    {
        for (const QString& s : settings().sections(app))
            if (mismo_nombre(s, seccion))
                return true;
        return false;
    }

    // Text from the settings has no terminator, so the NUL that registry text ends with is added:
    // "abc" gets length 4.
    ValorRegistro valor_texto(const QString& nombre, const QString& texto)
    {
        ValorRegistro v;
        v.nombre = nombre;
        v.tipo = REG_SZ;
        v.texto = texto + QChar(0);
        return v;
    }

    // One view over both stores for the members below.
    struct ClaveRegistro {
        // A root and a path, not an open node. The members look the key up again when called, so
        // an object may name a key that does not exist yet or has been deleted since.
        int32_t raiz = HKEY_CLASSES_ROOT;
        QString ruta;

        bool existe() const
        {
            if (auto a = bajo_ajustes(raiz, ruta)) {
                // The settings key itself counts as present even when nothing is stored under it.
                if (a->isEmpty())
                    return true;
                const QString app = aplicacion_ajustes(a->at(0));
                if (a->size() == 1)
                    return settings().hasApp(app);
                return a->size() == 2 && seccion_existe(app, a->at(1));
            }
            ArbolRegistro t;
            return t.busca(raiz, ruta) != nullptr;
        }

        int32_t crea() const
        {
            // Nothing is written here: a section comes into being when escribe saves a value in
            // it. Keys deeper than a section have no place in the settings store and are refused.
            if (auto a = bajo_ajustes(raiz, ruta))
                return a->size() <= 2 ? kRegOk : kRegDenegado;
            ArbolRegistro t;
            t.crea(raiz, ruta);
            return t.guarda() ? kRegOk : kRegDenegado;
        }

        std::optional<QList<ValorRegistro>> valores() const
        {
            // nullopt means that the key is missing, as opposed to a key with an empty list. The
            // test also ensures that busca below finds a node to read from.
            if (!existe())
                return std::nullopt;
            if (auto a = bajo_ajustes(raiz, ruta)) {
                QList<ValorRegistro> r;
                // Values hang on sections only; the settings key and an application give an empty
                // list.
                if (a->size() == 2)
                    for (const auto& [k, v] : settings().sectionValues(aplicacion_ajustes(a->at(0)), a->at(1)))
                        r.append(valor_texto(k, v));
                return r;
            }
            ArbolRegistro t;
            return t.busca(raiz, ruta)->valores;
        }

        std::optional<QStringList> subclaves() const
        {
            if (!existe())
                return std::nullopt;
            if (auto a = bajo_ajustes(raiz, ruta)) {
                QStringList r;
                if (a->isEmpty()) {
                    for (const QString& app : { kAppTitle, kAplicacionAnterior })
                        if (settings().hasApp(app))
                            r << app;
                } else if (a->size() == 1) {
                    r = settings().sections(aplicacion_ajustes(a->at(0)));
                }
                return r;
            }
            ArbolRegistro t;
            QStringList r;
            for (const auto& h : t.busca(raiz, ruta)->hijos)
                r << h.nombre;
            return r;
        }

        std::optional<ValorRegistro> valor(const QString& nombre) const
        {
            const auto vs = valores();
            if (!vs)
                return std::nullopt;
            for (const auto& v : *vs)
                if (mismo_nombre(v.nombre, nombre))
                    return v;
            return std::nullopt;
        }

        int32_t escribe(const ValorRegistro& v) const
        {
            if (auto a = bajo_ajustes(raiz, ruta)) {
                // The settings store files a value under an application and a section, so both are
                // needed.
                if (a->size() != 2)
                    return kRegDenegado;
                QString texto;
                // The settings store keeps text. A DWORD goes in as its signed number, so
                // 0xFFFFFFFF becomes "-1", and it reads back as REG_SZ. Binary data is refused.
                if (v.tipo == REG_DWORD)
                    texto = QString::number(qint32(v.numero));
                else if (v.tipo == REG_SZ || v.tipo == REG_EXPAND_SZ || v.tipo == REG_MULTI_SZ)
                    texto = cQueryReg::quita_nulos(v.texto, v.tipo == REG_MULTI_SZ);
                else
                    return kRegDenegado;
                settings().save(aplicacion_ajustes(a->at(0)), a->at(1), v.nombre, texto);
                return kRegOk;
            }
            ArbolRegistro t;
            NodoRegistro* n = t.busca(raiz, ruta);
            if (!n)
                return kRegNoEsta;
            // An existing value takes the new type and data but keeps its name as first written:
            // writing "ruta" over "Ruta" leaves "Ruta".
            if (ValorRegistro* w = n->valor(v.nombre))
                *w = ValorRegistro { w->nombre, v.tipo, v.texto, v.numero, v.bytes };
            else
                n->valores.append(v);
            return t.guarda() ? kRegOk : kRegDenegado;
        }

        int32_t borra_valor(const QString& nombre) const
        {
            // A value that is found proves that its key exists, which the code below counts on
            // when it uses the result of busca unchecked.
            if (!valor(nombre))
                return kRegNoEsta;
            if (auto a = bajo_ajustes(raiz, ruta)) {
                settings().remove(aplicacion_ajustes(a->at(0)), a->at(1), nombre);
                return kRegOk;
            }
            ArbolRegistro t;
            NodoRegistro* n = t.busca(raiz, ruta);
            for (int i = 0; i < n->valores.size(); ++i)
                if (mismo_nombre(n->valores[i].nombre, nombre)) {
                    n->valores.removeAt(i);
                    break;
                }
            return t.guarda() ? kRegOk : kRegDenegado;
        }

        // Deletes this key, which must have no sub-keys left.
        int32_t borra() const
        {
            if (auto a = bajo_ajustes(raiz, ruta)) {
                // A title is there while it has sections: it goes with its last one.
                if (a->size() == 1)
                    return settings().sections(aplicacion_ajustes(a->at(0))).isEmpty() ? kRegOk : kRegDenegado;
                // This test comes after the case of the title: in a recursive delete the title may
                // already be gone with its last section, and that has to count as done, not as
                // missing.
                if (!existe())
                    return kRegNoEsta;
                if (a->size() != 2)
                    return kRegDenegado;
                settings().remove(aplicacion_ajustes(a->at(0)), a->at(1));
                return kRegOk;
            }
            if (!existe())
                return kRegNoEsta;
            // The roots are a fixed part of the tree and cannot be deleted.
            if (partes_ruta(ruta).isEmpty())
                return kRegDenegado;
            ArbolRegistro t;
            if (!t.busca(raiz, ruta)->hijos.empty())
                return kRegDenegado;
            t.quita(raiz, ruta);
            return t.guarda() ? kRegOk : kRegDenegado;
        }

        ClaveRegistro hija(const QString& nombre) const
        {
            return ClaveRegistro { raiz, ruta.isEmpty() ? nombre : ruta + u'\\' + nombre };
        }
    };

    // The key an open handle stands for.
    ClaveRegistro clave(const QPair<int32_t, QString>& abierta) { return { abierta.first, abierta.second }; }

    // Works on a copy, since separa_clave_raiz cuts the root off the text it is given. A root
    // named in sKey wins over defecto.
    ClaveRegistro clave_de(const QString& sKey, int32_t defecto)
    {
        QString ruta = sKey;
        const int32_t raiz = cQueryReg::separa_clave_raiz(ruta, defecto);
        return ClaveRegistro { raiz, ruta };
    }

    // Every byte is followed by a space, the last one too: bytes 10 and 255 give "0A FF " with
    // dos_cifras and "A FF " without.
    QString hex_espaciado(const QByteArray& b, bool dos_cifras)
    {
        QString r;
        for (unsigned char c : b)
            r += (dos_cifras ? QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')) : QString::number(c, 16)).toUpper()
                + u' ';
        return r;
    }

    // The decimal part is signed: 255 gives "0x000000FF (255)" and 0xFFFFFFFF gives "0xFFFFFFFF
    // (-1)".
    QString texto_dword(uint32_t v)
    {
        return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper()
            + QStringLiteral(" (") + QString::number(qint32(v)) + u')';
    }

} // namespace

// For text the length is in characters and counts the final NUL when there is one, so "Abc" stored
// by SetReg measures 4.
int ValorRegistro::tamano() const
{
    if (tipo == REG_SZ || tipo == REG_EXPAND_SZ || tipo == REG_MULTI_SZ)
        return int(texto.size());
    if (tipo == REG_DWORD)
        return 4;
    return int(bytes.size());
}

// The configured file, or else registro.reg beside the settings file. The tree asks for it at
// every reading and saving, so a changed setting takes effect at once; the contents of the former
// file are not carried over.
QString fichero_registro()
{
    const QString f = settings().get(QStringLiteral("Instalación"), QStringLiteral("FicheroRegistro"));
    if (!f.isEmpty())
        return f;
    return QFileInfo(settings().path()).absoluteDir().filePath(QStringLiteral("registro.reg"));
}

cQueryReg::cQueryReg()
{
    m_usuario = qEnvironmentVariable("USER");
    if (m_usuario.isEmpty())
        m_usuario = qEnvironmentVariable("LOGNAME");
}

// sKey is both input and result: "HKLM\Software\X" returns HKEY_LOCAL_MACHINE and leaves
// "Software\X". A name without a root keeps its path and takes defecto, or HKEY_CLASSES_ROOT when
// defecto is not a root. Root names and abbreviations have to match in case.
int32_t cQueryReg::separa_clave_raiz(QString& sKey, int32_t defecto)
{
    QString s = sKey.trimmed();
    if (s.endsWith(u'\\'))
        s.chop(1);
    QString nombre;
    if (s.contains(QLatin1String("HKEY_"))) {
        const int barra = s.indexOf(u'\\');
        // A root name standing alone leaves an empty path, which means the root itself.
        nombre = barra < 0 ? s : s.left(barra);
        s = barra < 0 ? QString() : s.mid(barra + 1);
    } else {
        bool hallada = false;
        for (const auto& r : kRaices) {
            const QString abr = QString::fromLatin1(r.abreviatura);
            if (s.startsWith(abr)) {
                nombre = QString::fromLatin1(r.nombre);
                s = s.mid(abr.size());
                hallada = true;
                break;
            }
        }
        if (!hallada) {
            sKey = s;
            return es_raiz(defecto) ? defecto : HKEY_CLASSES_ROOT;
        }
    }
    sKey = s;
    for (const auto& r : kRaices)
        if (nombre == QLatin1String(r.nombre))
            return r.handle;
    // A name with HKEY_ that is not in the table counts as HKEY_CLASSES_ROOT, and the path after
    // it is kept.
    return HKEY_CLASSES_ROOT;
}

// A single text ends at its first NUL. A multiple text loses its last NUL and what follows it, and
// the other NULs become spaces: uno, NUL, dos, NUL gives "uno dos".
QString cQueryReg::quita_nulos(const QString& texto, bool multi)
{
    if (multi) {
        QString r = texto;
        const int ultimo = int(r.lastIndexOf(QChar(0)));
        if (ultimo >= 0)
            r.truncate(ultimo);
        r.replace(QChar(0), u' ');
        return r;
    }
    const int primero = int(texto.indexOf(QChar(0)));
    return primero >= 0 ? texto.left(primero) : texto;
}

// A key that is already there counts as success and keeps its values and sub-keys.
int32_t cQueryReg::CreateKey(const QString& sKey)
{
    const ClaveRegistro c = clave_de(sKey, HKEY_CLASSES_ROOT);
    return c.existe() ? kRegOk : c.crea();
}

bool cQueryReg::ExistKey(const QString& sKey) { return clave_de(sKey, HKEY_LOCAL_MACHINE).existe(); }

QString cQueryReg::ClassCLSID(const QString& sClass)
{
    return GetRegString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\") + sClass + QStringLiteral("\\clsid"));
}

QString cQueryReg::ClassTypeLib(const QString& sClass)
{
    // Two steps: the class names its clsid, and the key of that clsid names the type library. An
    // unknown class stops here, before a path with an empty clsid is built.
    const QString clsid = ClassCLSID(sClass);
    if (clsid.isEmpty())
        return {};
    return GetRegString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\") + clsid + QStringLiteral("\\TypeLib"));
}

QVariant cQueryReg::GetReg(const QString& sKey, const QString& sValue, int32_t hKey, bool bAsString)
{
    const auto v = clave_de(sKey, hKey).valor(sValue);
    // An invalid QVariant stands for a missing key or value, so a caller can tell it from a stored
    // empty text.
    if (!v)
        return {};
    switch (v->tipo) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return v->tamano() > 0 ? v->texto.left(v->tamano() - 1) : QString();
    case REG_MULTI_SZ:
        // One NUL is cut here and quita_nulos cuts the next, which suits a list that ends in two:
        // uno, NUL, dos, NUL, NUL gives "uno dos".
        return quita_nulos(v->tamano() > 0 ? v->texto.left(v->tamano() - 1) : QString(), true);
    case REG_DWORD:
        return bAsString ? QVariant(texto_dword(v->numero)) : QVariant(qint32(v->numero));
    case REG_BINARY:
        return bAsString ? QVariant(hex_espaciado(v->bytes, true)) : QVariant(v->bytes);
    default:
        return {};
    }
}

QVariant cQueryReg::GetRegDWord(const QString& sKey, const QString& sValue, int32_t hKey, bool bAsString)
{
    const auto v = clave_de(sKey, hKey).valor(sValue);
    // A missing value, or one of another type, reads as 0; GetReg or GetRegType can tell it from a
    // stored 0.
    const uint32_t n = v && v->tipo == REG_DWORD ? v->numero : 0;
    return bAsString ? QVariant(texto_dword(n)) : QVariant(qint32(n));
}

QVariant cQueryReg::GetRegBinary(const QString& sKey, const QString& sValue, int32_t hKey, bool bAsString)
{
    const auto v = clave_de(sKey, hKey).valor(sValue);
    const QByteArray b = v && v->tipo == REG_BINARY ? v->bytes : QByteArray();
    // As text the bytes have no leading zeros here, while GetReg pads them to two digits.
    return bAsString ? QVariant(hex_espaciado(b, false)) : QVariant(b);
}

QString cQueryReg::GetRegString(const QString& sKey, const QString& sValue, int32_t hKey)
{
    const auto v = clave_de(sKey, hKey).valor(sValue);
    if (!v || (v->tipo != REG_SZ && v->tipo != REG_EXPAND_SZ) || v->tamano() == 0)
        return {};
    return v->texto.left(v->tamano() - 1);
}

int32_t cQueryReg::GetRegType(const QString& sKey, const QString& sValue, int32_t hKey)
{
    const auto v = clave_de(sKey, hKey).valor(sValue);
    // 0 answers for a missing key as well as for a missing value.
    return v ? v->tipo : 0;
}

QString cQueryReg::QueryRegBase(const QString& sValue, int32_t hKey)
{
    // sValue is taken as a path below hKey and is not searched for a root name, unlike sKey in the
    // other members. The value read is the default one, with the empty name.
    const ClaveRegistro c { es_raiz(hKey) ? hKey : HKEY_CLASSES_ROOT, sValue };
    const auto v = c.valor(QString());
    // A length of 1 is just the NUL, so it counts as empty.
    if (!v || v->tamano() < 2)
        return {};
    return quita_nulos(v->texto, false);
}

// Turns a handle into a root and a path. The roots are open without OpenKeyEx and have an empty
// path; any other number has to be in m_abiertas.
std::optional<QPair<int32_t, QString>> cQueryReg::clave_abierta(int32_t hKey) const
{
    if (es_raiz(hKey))
        return QPair<int32_t, QString> { hKey, QString() };
    const auto it = m_abiertas.find(hKey);
    if (it == m_abiertas.end())
        return std::nullopt;
    return *it;
}

int32_t cQueryReg::OpenKeyEx(int32_t hKey, const QString& lpSubKey, int32_t, int32_t, int32_t& phkResult)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    const int32_t raiz = abierta->first;
    const QString& ruta = abierta->second;
    // Joined without a stray backslash: below a root the path is lpSubKey alone, and an empty
    // lpSubKey opens the same key again under another handle.
    const ClaveRegistro c { raiz, ruta.isEmpty() ? lpSubKey : (lpSubKey.isEmpty() ? ruta : ruta + u'\\' + lpSubKey) };
    if (!c.existe())
        return kRegNoEsta;
    // phkResult is written only on success. The handle records the path and not the key, so when
    // the key is deleted while open, later queries through the handle give kRegNoEsta.
    phkResult = m_siguiente++;
    m_abiertas.insert(phkResult, { c.raiz, c.ruta });
    return kRegOk;
}

int32_t cQueryReg::OpenKeyQuery(int32_t hKey, const QString& lpSubKey, int32_t ulOptions, int32_t, int32_t& phkResult)
{
    return OpenKeyEx(hKey, lpSubKey, ulOptions, KEY_QUERY_VALUE, phkResult);
}

int32_t cQueryReg::CloseKey(int32_t hKey)
{
    if (es_raiz(hKey))
        return kRegOk;
    // A second close of the same handle finds nothing to remove and gives kRegHandleMalo.
    return m_abiertas.remove(hKey) ? kRegOk : kRegHandleMalo;
}

int32_t cQueryReg::QueryInfoKey(int32_t hKey, int32_t& lpcbMaxValueNameLen)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    const auto vs = clave(*abierta).valores();
    if (!vs)
        return kRegNoEsta;
    // Counted in characters without a terminator; it stays 0 for a key that has no values.
    int32_t largo = 0;
    for (const auto& v : *vs)
        largo = std::max<int32_t>(largo, int32_t(v.nombre.size()));
    lpcbMaxValueNameLen = largo;
    return kRegOk;
}

int32_t cQueryReg::EnumKeyEx(int32_t hKey, int32_t dwIndex, QString& lpName, int32_t& lpcbName)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    const auto ks = clave(*abierta).subclaves();
    if (!ks)
        return kRegNoEsta;
    // Callers count up from 0 until this code comes back. The list is built anew at each call, so
    // a key deleted on the way moves the later ones down by one and the next index would skip a
    // key.
    if (dwIndex < 0 || dwIndex >= ks->size())
        return kRegNoHayMas;
    lpName = ks->at(dwIndex);
    lpcbName = int32_t(lpName.size());
    return kRegOk;
}

int32_t cQueryReg::EnumValue(int32_t hKey, int32_t dwIndex, QString& lpValueName, int32_t& lpcbValueName,
    int32_t&, int32_t& lpType, QByteArray& lpData, int32_t& lpcbData)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    const auto vs = clave(*abierta).valores();
    if (!vs)
        return kRegNoEsta;
    if (dwIndex < 0 || dwIndex >= vs->size())
        return kRegNoHayMas;
    const ValorRegistro& v = vs->at(dwIndex);
    lpValueName = v.nombre;
    lpcbValueName = int32_t(v.nombre.size());
    lpType = v.tipo;
    if (v.tipo == REG_DWORD) {
        lpData = QByteArray(4, 0);
        // Low byte first: 258 comes out as the bytes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            lpData[i] = char((v.numero >> (8 * i)) & 0xFF);
    } else if (v.tipo == REG_SZ || v.tipo == REG_EXPAND_SZ || v.tipo == REG_MULTI_SZ) {
        // One byte per character, so characters outside Latin-1 are lost here; EnumValueString
        // takes the text from the value instead.
        lpData = v.texto.toLatin1();
    } else {
        lpData = v.bytes;
    }
    lpcbData = int32_t(lpData.size());
    return kRegOk;
}

int32_t cQueryReg::EnumValueString(int32_t hKey, int32_t dwIndex, QString& lpValueName, int32_t& lpcbValueName,
    int32_t& lpReserved, int32_t& lpType, QString& lpData, int32_t& lpcbData)
{
    QByteArray datos;
    const int32_t r = EnumValue(hKey, dwIndex, lpValueName, lpcbValueName, lpReserved, lpType, datos, lpcbData);
    if (r == kRegOk) {
        const auto abierta = clave_abierta(hKey);
        // The value is looked up again by the name just returned, to hand over its full text. For
        // types that are not text lpData holds the raw bytes, one character each.
        const auto v = clave(*abierta).valor(lpValueName);
        lpData = v && (v->tipo == REG_SZ || v->tipo == REG_EXPAND_SZ || v->tipo == REG_MULTI_SZ)
            ? v->texto
            : QString::fromLatin1(datos);
    }
    return r;
}

QList<QPair<QString, QString>> cQueryReg::ShellFolders(bool bSoloClaves, bool)
{
    // The classic folder names, on the desktop's standard folders.
    const QPair<const char*, QStandardPaths::StandardLocation> carpetas[] = {
        { "Desktop", QStandardPaths::DesktopLocation },
        { "Personal", QStandardPaths::DocumentsLocation },
        { "My Pictures", QStandardPaths::PicturesLocation },
        { "My Music", QStandardPaths::MusicLocation },
        { "My Video", QStandardPaths::MoviesLocation },
        { "Fonts", QStandardPaths::FontsLocation },
        { "AppData", QStandardPaths::GenericDataLocation },
        { "Local AppData", QStandardPaths::GenericDataLocation },
        { "Cache", QStandardPaths::GenericCacheLocation },
        { "Templates", QStandardPaths::TemplatesLocation },
        { "Programs", QStandardPaths::ApplicationsLocation },
    };
    // Both are emptied first, or repeated calls would pile up entries in the order list and shift
    // the numbers GetFolder takes.
    m_carpetas.clear();
    m_orden_carpetas.clear();
    QList<QPair<QString, QString>> r;
    for (const auto& [nombre, donde] : carpetas) {
        const QString n = QString::fromLatin1(nombre);
        const QString ruta = QDir::toNativeSeparators(QStandardPaths::writableLocation(donde));
        // The map finds a folder by its name; the list beside it keeps the order that the numbers
        // in GetFolder refer to.
        m_carpetas.insert(n, ruta);
        m_orden_carpetas << n;
        r.append({ n, bSoloClaves ? n : ruta });
    }
    return r;
}

QString cQueryReg::GetFolder(const QVariant& vIndex)
{
    // The folders are collected at first use. A text is looked up as a name, so "3" is not a
    // position; numbers count from 1, with 1 for Desktop and 3 for My Pictures.
    if (m_carpetas.isEmpty())
        ShellFolders(false, true);
    if (vIndex.typeId() == QMetaType::QString) {
        for (auto it = m_carpetas.cbegin(); it != m_carpetas.cend(); ++it)
            if (mismo_nombre(it.key(), vIndex.toString()))
                return it.value();
        return {};
    }
    bool ok = false;
    const int i = vIndex.toInt(&ok);
    if (!ok || i < 1 || i > m_orden_carpetas.size())
        return {};
    return m_carpetas.value(m_orden_carpetas[i - 1]);
}

int32_t cQueryReg::RegSetValue2(int32_t hKey, const QString& lpSubKey, int32_t, const QString& lpData, int32_t)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    const int32_t raiz = abierta->first;
    const QString& ruta = abierta->second;
    ValorRegistro v;
    // lpSubKey serves as the name of the value, stored in the open key itself and not in a key
    // below it.
    v.nombre = lpSubKey;
    v.tipo = REG_SZ;
    v.texto = lpData; // the length without a terminating NUL, as the classic call
    return ClaveRegistro { raiz, ruta }.escribe(v);
}

int32_t cQueryReg::SetReg(
    const QString& sKey, const QString& sName, const QVariant& vValue, int32_t hKey, int32_t RegDataType, bool bCreateKey)
{
    const ClaveRegistro c = clave_de(sKey, hKey);
    // escribe does not make a key in the tree, so a missing one has to be created first.
    if (!c.existe()) {
        if (!bCreateKey)
            return kRegNoEsta;
        if (const int32_t r = c.crea(); r != kRegOk)
            return r;
    }
    ValorRegistro v;
    v.nombre = sName;
    v.tipo = RegDataType;
    switch (RegDataType) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        v.texto = vValue.toString() + QChar(0);
        break;
    case REG_BINARY:
        // Only a byte array is taken, so a text is never converted unnoticed; an invalid QVariant
        // stores empty data.
        if (vValue.isValid() && vValue.typeId() != QMetaType::QByteArray)
            throw VqError(13, QStringLiteral("No coinciden los tipos"));
        v.bytes = vValue.toByteArray();
        break;
    case REG_DWORD: {
        bool ok = !vValue.isValid();
        const qlonglong n = vValue.isValid() ? vValue.toString().trimmed().toLongLong(&ok) : 0;
        // Signed and unsigned numbers are both accepted: -1 and 4294967295 store the same bits. A
        // text such as "12,5" or a number out of range raises VqError, and an invalid QVariant
        // stores 0.
        if (!ok || n < INT32_MIN || n > UINT32_MAX)
            throw VqError(13, QStringLiteral("No coinciden los tipos"));
        v.numero = uint32_t(n);
        break;
    }
    default:
        return kRegOk;
    }
    return c.escribe(v);
}

// Works from the bottom up: for A with sub-keys B and C, C goes first, then B, then A. The results
// of the sub-keys are not looked at, because borra refuses a key that still has sub-keys and so
// brings a failure below to the caller.
int32_t cQueryReg::borra_clave_recursiva(int32_t raiz, const QString& ruta)
{
    const ClaveRegistro c { raiz, ruta };
    const auto hijas = c.subclaves();
    if (!hijas)
        return kRegNoEsta;
    for (int i = int(hijas->size()) - 1; i >= 0; --i)
        borra_clave_recursiva(raiz, c.hija(hijas->at(i)).ruta);
    return c.borra();
}

int32_t cQueryReg::DeleteKey(const QString& sKey, const QString& sValue, int32_t hKey)
{
    const ClaveRegistro c = clave_de(sKey, es_raiz(hKey) ? hKey : HKEY_CLASSES_ROOT);
    // A value name limits the deletion to that value; an empty one deletes the key with everything
    // under it. In DeleteValue an empty name does nothing.
    if (!sValue.isEmpty())
        return c.existe() ? c.borra_valor(sValue) : kRegNoEsta;
    return borra_clave_recursiva(c.raiz, c.ruta);
}

int32_t cQueryReg::DeleteValue(const QString& sKey, const QString& sValue, int32_t hKey)
{
    if (sValue.isEmpty())
        return kRegOk;
    const ClaveRegistro c = clave_de(sKey, hKey);
    return c.existe() ? c.borra_valor(sValue) : kRegNoEsta;
}

int32_t cQueryReg::DeleteKeyWin95(int32_t hKey, const QString& szKey)
{
    const auto abierta = clave_abierta(hKey);
    if (!abierta)
        return kRegHandleMalo;
    // Goes straight to borra, so a key with sub-keys is refused with kRegDenegado, while DeleteKey
    // would take them along.
    return clave(*abierta).hija(szKey).borra();
}

bool cQueryReg::EnumKeys(QStringList& colKeys, const QString& sKey)
{
    // The first entry is an empty placeholder, so the names start at position 1. It is there even
    // when the key is missing and the answer is false.
    colKeys = QStringList { QString() };
    const auto ks = clave_de(sKey, HKEY_CLASSES_ROOT).subclaves();
    if (!ks)
        return false;
    colKeys << *ks;
    return true;
}

bool cQueryReg::enumera_valores(QStringList& colKeys, const QString& sKey, int32_t tipo)
{
    const ClaveRegistro c = clave_de(sKey, HKEY_CLASSES_ROOT);
    // After the placeholder the list holds pairs of name and data, so names stand at odd positions
    // and data at even ones. The default value opens the list as "(Default)" and appears again
    // under its empty name when it is stored and fits tipo.
    colKeys = QStringList { QString(), QStringLiteral("(Default)"), QueryRegBase(c.ruta, c.raiz) };
    const auto vs = c.valores();
    if (!vs)
        return false;
    int largo = 0;
    for (const auto& v : *vs)
        largo = std::max(largo, v.tamano());
    for (const auto& v : *vs) {
        // 0 lets all types through. REG_SZ also takes in the other two text types; any other
        // filter matches just its own type.
        if (tipo != 0 && v.tipo != tipo && !(tipo == REG_SZ && (v.tipo == REG_EXPAND_SZ || v.tipo == REG_MULTI_SZ)))
            continue;
        // A multiple text is filled up with NULs to the longest length in the key before
        // quita_nulos turns the gaps into spaces, so one shorter than the longest value carries
        // spaces at its end.
        QString dato;
        if (v.tipo == REG_SZ || v.tipo == REG_EXPAND_SZ)
            dato = quita_nulos(v.texto, false);
        else if (v.tipo == REG_MULTI_SZ)
            dato = quita_nulos(v.texto + QString(largo - v.tamano(), QChar(0)), true);
        else if (v.tipo == REG_DWORD)
            dato = QString::number(qint32(v.numero));
        else if (largo == 0)
            continue;
        else
            dato = hex_espaciado(v.bytes, true);
        colKeys << quita_nulos(v.nombre, false) << dato;
    }
    return true;
}

bool cQueryReg::EnumValues(QStringList& colKeys, const QString& sKey) { return enumera_valores(colKeys, sKey, 0); }

bool cQueryReg::EnumValuesByType(QStringList& colKeys, const QString& sKey, int32_t tDT)
{
    return enumera_valores(colKeys, sKey, tDT);
}

int32_t cQueryReg::RegSaveKey(const QString& sKey, const QString& lpFile)
{
    try {
        const ClaveRegistro c = clave_de(sKey, HKEY_CURRENT_USER);
        if (!c.existe())
            return 0;
        // A key of the tree with its sub-keys; a settings key as its values.
        NodoRegistro n;
        // Copies through ClaveRegistro and not through tree nodes, so keys of both stores can be
        // saved alike. The lambda calls itself, which takes a named std::function.
        std::function<void(const ClaveRegistro&, NodoRegistro&)> copia = [&](const ClaveRegistro& k, NodoRegistro& d) {
            d.valores = k.valores().value_or(QList<ValorRegistro>());
            for (const QString& h : k.subclaves().value_or(QStringList())) {
                d.hijos.push_back(NodoRegistro { h, {}, {} });
                // The call adds nodes only below this child, so the reference to back() stays good
                // while it runs.
                copia(k.hija(h), d.hijos.back());
            }
        };
        copia(c, n);
        // The heading carries the full root name, so the saved text shows where the key belongs.
        const QString ruta = c.ruta.isEmpty() ? nombre_raiz(c.raiz) : nombre_raiz(c.raiz) + u'\\' + c.ruta;
        QSaveFile out(lpFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(ArbolRegistro::texto_de(n, ruta).toUtf8());
            out.commit();
        }
    } catch (const std::exception&) {
    }
    return 0;
}

void cQueryReg::AsociarExt(const QString& sExt_, const QString& sExe_, const QString& sCommand_, bool bDefault,
    const QString& sProgId_, const QString& sDescription_)
{
    // With "abc", "Prog" and "&Abrir" the names become ".abc", "Prog.exe ", "progID.abc" and the
    // verb "Abrir", and the stored command is Prog.exe "%1".
    QString sExt = sExt_.trimmed(), sExe = sExe_.trimmed(), sCommand = sCommand_.trimmed();
    QString sProgId = sProgId_.trimmed(), sDescription = sDescription_.trimmed();
    if (!sExt.contains(u'.'))
        sExt.prepend(u'.');
    if (!sExe.isEmpty()) {
        if (!sExe.contains(u'.'))
            sExe += QStringLiteral(".exe");
        // This space parts the program from the "%1" added to it below.
        sExe += u' ';
    }
    if (sProgId.isEmpty())
        sProgId = QStringLiteral("progID") + sExt;
    if (sDescription.isEmpty())
        sDescription = QStringLiteral("Descripción de ") + sProgId;
    QString verbo = sCommand;
    // The mark is taken out of the key name only; sCommand keeps it and is stored as the caption
    // of the verb.
    if (const int amp = int(verbo.indexOf(u'&')); amp >= 0)
        verbo.remove(amp, 1);
    // An extension that already has an identifier keeps it; just a new one is given sProgId and
    // its description.
    if (QueryRegBase(sExt, HKEY_CLASSES_ROOT).isEmpty()) {
        SetReg(sExt, QString(), sProgId, HKEY_CLASSES_ROOT);
        SetReg(sProgId, QString(), sDescription, HKEY_CLASSES_ROOT);
    }
    // Read back and not assumed to be sProgId, so that the verb goes to the identifier the
    // extension really has. Still empty means that the writes above did not succeed, and nothing
    // more is done.
    const QString id = QueryRegBase(sExt, HKEY_CLASSES_ROOT);
    if (id.isEmpty())
        return;
    const QString shell = QStringLiteral("Software\\Classes\\") + id + QStringLiteral("\\shell");
    if (ClaveRegistro { HKEY_LOCAL_MACHINE, shell }.crea() != kRegOk)
        return;
    QString comando;
    // A verb other than "open" gets a key with its caption; "open" goes without one. In both cases
    // the program is stored in the command key below the verb.
    if (verbo != QLatin1String("open")) {
        SetReg(shell + u'\\' + verbo, QString(), sCommand, HKEY_LOCAL_MACHINE);
        comando = verbo + QStringLiteral("\\command");
    } else {
        comando = QStringLiteral("open\\command");
    }
    if (!sExe.isEmpty())
        SetReg(shell + u'\\' + comando, QString(), sExe + QStringLiteral("\"%1\""), HKEY_LOCAL_MACHINE);
    // The default value of the shell key names the verb used by default.
    if (bDefault)
        SetReg(shell, QString(), verbo, HKEY_LOCAL_MACHINE);
}

void cQueryReg::AsociarIcono(const QString& sExt_, const QString& sExe_, int32_t Icono)
{
    QString sExt = sExt_.trimmed(), sExe = sExe_.trimmed();
    if (!sExt.contains(u'.'))
        sExt.prepend(u'.');
    if (!sExe.isEmpty() && !sExe.contains(u'.'))
        sExe += QStringLiteral(".exe");
    // The icon hangs on the identifier, so the extension has to be associated beforehand;
    // otherwise nothing is written.
    const QString id = QueryRegBase(sExt, HKEY_CLASSES_ROOT);
    if (id.isEmpty())
        return;
    const QString icono = QStringLiteral("Software\\Classes\\") + id + QStringLiteral("\\DefaultIcon");
    // "Prog" with Icono 2 is stored as "Prog.exe,2". An empty sExe removes the icon key instead.
    if (!sExe.isEmpty())
        SetReg(icono, QString(), sExe + u',' + QString::number(Icono), HKEY_LOCAL_MACHINE);
    else
        DeleteKey(icono, QString(), HKEY_LOCAL_MACHINE);
}

void cQueryReg::DesasociarExt(const QString& sExt_)
{
    QString sExt = sExt_;
    if (!sExt.contains(u'.'))
        sExt.prepend(u'.');
    // Read before anything is deleted, because the extension's key is what names the identifier to
    // be removed with it.
    const QString id = QueryRegBase(sExt, HKEY_CLASSES_ROOT);
    if (id.isEmpty())
        return;
    borra_clave_recursiva(HKEY_CLASSES_ROOT, sExt);
    borra_clave_recursiva(HKEY_CLASSES_ROOT, id);
}

int32_t cQueryReg::UnRegister(const QString& sClass)
{
    const QString base = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\");
    // Each identifier has to be read before the key that holds it is deleted: the class leads to
    // the clsid, and the clsid to the type library. A deletion that fails ends the chain with its
    // code, leaving the later keys in place.
    const QString clsid = GetRegString(base + sClass + QStringLiteral("\\clsid"));
    if (clsid.isEmpty())
        return kRegNoEsta;
    if (const int32_t r = DeleteKey(base + sClass); r != kRegOk)
        return r;
    const QString tlb = GetRegString(base + QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\TypeLib"));
    if (tlb.isEmpty())
        return kRegNoEsta;
    int32_t r = DeleteKey(base + QStringLiteral("CLSID\\") + clsid);
    if (r == kRegOk)
        r = DeleteKey(base + QStringLiteral("TypeLib\\") + tlb);
    return r;
}

} // namespace vq
