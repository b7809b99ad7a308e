/*
 * Holds the rooms and tables in memory, works out what each table of the chosen room displays, and
 * turns mouse gestures into picks or moves. carga_salones and carga_mesas come first, because the
 * rest works on positions in the two lists they fill. pulsa, arrastra and suelta form one gesture
 * joined by m_pulsada. Moves change only m_mesas and are noted in m_movidas until
 * guarda_disposicion_salon writes them, which puede_cerrar offers before closing. MostrarMesas
 * queries the database on each call for a valid room and falls back on its cached maps when that
 * fails.
 */
#include "pos/comedor/comedor.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QHash>
#include <cmath>

namespace vq::pos {

namespace {
    const QString kSeccionOpcionesComedor = QStringLiteral("Opciones");

    // The company name is part of the key, so each company has its own switch, and a renamed
    // company no longer finds the old one.
    QString clave_comensales() { return estado().NombreEmpresa + QStringLiteral("MostrarComensales"); }

    // Rounds down, not toward zero: 63 gives 0, 64 gives 1 and -1 gives -1. Plain integer division
    // would turn -1 into 0 and take a pointer just outside the panel for the first cell; suelta
    // relies on the negative value.
    int celda_de(int pixeles) { return int(std::floor(double(pixeles) / kLadoCelda)); }

    int32_t entero_de(const QVariant& v)
    {
        // Going through double accepts numbers and numeric text alike and cuts the fraction: 3.7
        // gives 3. What does not convert gives 0.
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? int32_t(d) : 0;
    }

    db::Database& base_comedor()
    {
        // The opened database is stored in the shared state, so later callers use the same
        // connection; the reference returned is good only until that one is replaced.
        if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->isOpen())
            estado().BaseDatosEmpresa = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa));
        return *estado().BaseDatosEmpresa;
    }

    // The table's own picture when it names a file that exists.
    QString imagen_propia(const QString& ruta)
    {
        if (ruta.trimmed().isEmpty() || !existe_archivo(ruta))
            return {};
        return ruta_local(ruta);
    }
} // namespace

bool lee_mostrar_comensales()
{
    return settings().get(kSeccionOpcionesComedor, clave_comensales()).trimmed() == QLatin1String("1");
}

void guarda_mostrar_comensales(bool mostrar)
{
    settings().save(kSeccionOpcionesComedor, clave_comensales(), mostrar ? QStringLiteral("1") : QStringLiteral("0"));
}

QString DatosSalon::rotulo() const { return QString::number(Codigo) + QStringLiteral(" - ") + Nombre; }

void Comedor::carga_salones()
{
    m_salones.clear();
    auto c = base_comedor().openCursor(QStringLiteral("SELECT * FROM [Salones]"));
    const int iTexto = c->fieldIndex(QStringLiteral("Color Texto"));
    const int iFondo = c->fieldIndex(QStringLiteral("Color Fondo"));
    for (; !c->eof(); c->moveNext()) {
        DatosSalon s;
        s.Codigo = entero_de(c->value(QStringLiteral("Codigo")));
        s.Nombre = c->value(QStringLiteral("Nombre")).toString();
        // A negative index means the table lacks that column. OLE system colours are stored as
        // negative numbers and the cast keeps their bits: -2147483633 becomes 0x8000000F.
        s.ColorTexto = iTexto >= 0 ? uint32_t(entero_de(c->value(iTexto))) : 0u;
        s.ColorFondo = iFondo >= 0 ? uint32_t(entero_de(c->value(iFondo))) : 0x8000000Fu;
        m_salones.append(s);
    }
}

void Comedor::carga_mesas()
{
    m_mesas.clear();
    // m_movidas holds positions in the list being rebuilt, so it must be emptied with it; unsaved
    // moves are lost on a reload.
    m_movidas.clear();
    m_cambios = false;
    auto c = base_comedor().openCursor(QStringLiteral("SELECT * FROM [Mesas]"));
    const int iAlias = c->fieldIndex(QStringLiteral("alias"));
    for (; !c->eof(); c->moveNext()) {
        DatosMesa m;
        m.clave = c->value(QStringLiteral("Codigo"));
        // This formatted text is the key that matches a table to its pictures and tickets in
        // MostrarMesas, where codes pass through the same formatea_valor.
        m.Codigo = formatea_valor(m.clave);
        const QVariant nombre = c->value(QStringLiteral("Nombre"));
        const QString alias = iAlias >= 0 ? c->value(iAlias).toString() : QString();
        m.NombreVisible = alias.isEmpty() ? nombre.toString() : alias;
        m.Salon = entero_de(c->value(QStringLiteral("Salon")));
        m.Horizontal = entero_de(c->value(QStringLiteral("Horizontal")));
        m.Vertical = entero_de(c->value(QStringLiteral("Vertical")));
        // Uses the name even when an alias is shown; elige_mesa_comedor later takes the code back
        // out of this text, so the code must stay in front.
        m.TextoMesa = m.Codigo + QStringLiteral(" - ") + formatea_valor(nombre);
        m.Personas = formatea_valor(c->value(QStringLiteral("Personas")));
        m_mesas.append(m);
    }
}

void Comedor::elige_salon(int posicion)
{
    if (posicion < 0 || posicion >= m_salones.size())
        return;
    // Moves made in the previous room stay pending: m_movidas covers the tables of all rooms.
    m_salon = posicion;
    bloqueado = true;
}

QVector<MesaDibujada> Comedor::MostrarMesas() const
{
    QVector<MesaDibujada> dibujo;
    if (m_salon < 0 || m_salon >= m_salones.size())
        return dibujo;
    const int32_t salon = m_salones[m_salon].Codigo;

    // The tables' own pictures and the newest parked ticket of each table:
    // two reads, whatever the number of tables. Taken only when both went
    // through: a map that cannot read shows what it last knew, not every
    // table free.
    QHash<QString, QPair<QString, QString>> imagenes;
    QHash<QString, TicketAparcado> aparcados;
    try {
        db::Database& base = base_comedor();
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo], [Archivo Imagen], [Archivo Imagen Ocupado] FROM "
                                                "[Mesas] WHERE [Salon] = ?"),
            { salon });
        for (; !c->eof(); c->moveNext())
            imagenes.insert(formatea_valor(c->value(0)), { c->text(1), c->text(2) });
        c.reset();
        // Newest first, and the loop keeps the first row of each table: with tickets parked at
        // 13:00 and 14:30 on the same day, the 14:30 one counts.
        auto t = base.openCursor(QStringLiteral("SELECT [Mesa], [Personas], [Documento] FROM [Cabecera Tickets de "
                                                "Venta] WHERE [Aplazado] = -1 ORDER BY [Fecha] DESC, [Hora] DESC, "
                                                "[Numero] DESC"));
        for (; !t->eof(); t->moveNext()) {
            const QString mesa = formatea_valor(t->value(0));
            if (aparcados.contains(mesa))
                continue;
            aparcados.insert(mesa,
                { formatea_valor(t->value(1)),
                    t->text(2).compare(QLatin1String("Comprobante"), Qt::CaseInsensitive) == 0 });
        }
        // The pictures are those of one room, the tickets those of all rooms. After a failed read
        // in another room, occupancy is still known, but tables without a cached picture get the
        // built-in one.
        m_imagenes = std::move(imagenes);
        m_aparcados = std::move(aparcados);
        m_fallo = nullptr;
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("frmComedor"), e);
        m_fallo = std::current_exception();
    }
    const auto& imagenesLeidas = m_imagenes;
    const auto& aparcadosLeidos = m_aparcados;

    for (int i = 0; i < m_mesas.size(); ++i) {
        const DatosMesa& m = m_mesas[i];
        if (m.Salon != salon)
            continue;
        MesaDibujada d;
        d.indice = i;
        d.celda = QPoint(m.Horizontal, m.Vertical);
        const auto propias = imagenesLeidas.value(m.Codigo);
        QString comensales;
        const auto aparcado = aparcadosLeidos.constFind(m.Codigo);
        // A free table shows its seats, an occupied one the diners on its ticket.
        if (aparcado == aparcadosLeidos.constEnd()) {
            d.estado = EstadoMesa::Libre;
            comensales = m.Personas;
            d.imagen = imagen_propia(propias.first);
        } else if (aparcado->comprobante) {
            d.estado = EstadoMesa::Comprobante;
            comensales = aparcado->personas;
        } else {
            d.estado = EstadoMesa::Ocupada;
            comensales = aparcado->personas;
            d.imagen = imagen_propia(propias.second);
        }
        d.texto = m.NombreVisible;
        if (MostrarComensales)
            d.texto += QLatin1Char('(') + comensales + QLatin1Char(')');
        dibujo.append(d);
    }
    return dibujo;
}

std::optional<int> Comedor::mesa_en(int salon, QPoint celda, int salvo) const
{
    // The first match wins. The default salvo of -1 equals no position, so nothing is left out.
    for (int i = 0; i < m_mesas.size(); ++i) {
        const DatosMesa& m = m_mesas[i];
        if (i != salvo && m.Salon == salon && m.Horizontal == celda.x() && m.Vertical == celda.y())
            return i;
    }
    return std::nullopt;
}

std::optional<QPoint> Comedor::pulsa(int x, int y)
{
    if (m_salon < 0 || m_salon >= m_salones.size())
        return std::nullopt;
    const QPoint celda(celda_de(x), celda_de(y));
    const auto mesa = mesa_en(m_salones[m_salon].Codigo, celda);
    if (!mesa)
        return std::nullopt;
    m_pulsada = *mesa;
    return celda;
}

std::optional<QPoint> Comedor::arrastra(int x, int y) const
{
    if (m_pulsada < 0 || m_pulsada >= m_mesas.size())
        return std::nullopt;
    if (bloqueado)
        return QPoint(m_mesas[m_pulsada].Horizontal, m_mesas[m_pulsada].Vertical);
    return QPoint(celda_de(x), celda_de(y));
}

Comedor::Suelta Comedor::suelta(int x, int y)
{
    // Released before any check, so that no early return leaves a table held.
    const int pulsada = m_pulsada;
    m_pulsada = -1;
    if (m_mesas.isEmpty() || m_salon < 0 || m_salon >= m_salones.size())
        return Suelta::Nada;
    const QPoint celda(celda_de(x), celda_de(y));
    // The held table is left out, otherwise it would block its own cell and could never be picked.
    if (mesa_en(m_salones[m_salon].Codigo, celda, pulsada))
        return Suelta::Nada;
    if (celda.x() < 0 || celda.y() < 0 || pulsada < 0 || pulsada >= m_mesas.size())
        return Suelta::Nada;
    DatosMesa& m = m_mesas[pulsada];
    // Tested before the lock, so picking works on a locked layout.
    if (celda == QPoint(m.Horizontal, m.Vertical))
        return elige_mesa_comedor(m.TextoMesa) ? Suelta::Elegida : Suelta::Nada;
    if (bloqueado)
        return Suelta::Nada;
    m.Horizontal = celda.x();
    m.Vertical = celda.y();
    m_movidas.insert(pulsada);
    m_cambios = true;
    return Suelta::Movida;
}

bool Comedor::elige_mesa_comedor(const QString& texto_mesa)
{
    if (!VerTicket)
        return false;
    Resultado = formatea_valor(extrae_codigo_texto(texto_mesa));
    Eleccion = true;
    return true;
}

bool Comedor::ordena_mesas_salon()
{
    if (msgBox(kAvisoOrdenarMesas, MsgIcon::Information, MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    if (m_salon < 0 || m_salon >= m_salones.size())
        return false;
    const int32_t salon = m_salones[m_salon].Codigo;
    int columna = 0;
    int fila = 0;
    for (int i = 0; i < m_mesas.size(); ++i) {
        DatosMesa& m = m_mesas[i];
        if (m.Salon != salon)
            continue;
        m.Horizontal = columna;
        m.Vertical = fila;
        m_movidas.insert(i);
        // The seventh table lands on column 6, row 0; the eighth on column 0, row 1.
        if (++columna == kMesasPorFila) {
            columna = 0;
            ++fila;
        }
    }
    m_cambios = true;
    return true;
}

bool Comedor::guarda_disposicion_salon()
{
    try {
        db::Database& base = base_comedor();
        db::Transaction t(base);
        // as_const keeps the loop from detaching the shared set.
        for (int i : std::as_const(m_movidas)) {
            const DatosMesa& m = m_mesas[i];
            base.execute(QStringLiteral("UPDATE [Mesas] SET [Horizontal] = ?, [Vertical] = ? WHERE [Codigo] = ?"),
                { m.Horizontal, m.Vertical, m.clave });
        }
        t.commit();
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("frmComedor"), e);
        msgBox(QStringLiteral("No se ha podido guardar la posición de las mesas. Los cambios siguen sin guardar.\n")
                + QString::fromStdString(e.what()),
            MsgIcon::Exclamation, MsgButtons::Ok, kTituloComedor);
        return false;
    }
    // Reached only after the commit, so a failed save can be tried again with the same moves.
    m_movidas.clear();
    m_cambios = false;
    return true;
}

bool Comedor::puede_cerrar()
{
    // Stored before the question, so it is kept even when the answer is to stay.
    guarda_mostrar_comensales(MostrarComensales);
    if (!m_cambios)
        return true;
    switch (msgBox(kPreguntaGuardarSalon, MsgIcon::Question, MsgButtons::YesNoCancel, kTituloComedor)) {
    // The map closes only if the save succeeds; a failed one keeps it open with its moves.
    case MsgResult::Yes:
        return guarda_disposicion_salon();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

} // namespace vq::pos
