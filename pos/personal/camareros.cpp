/*
 * Lays the waiters of a shift out as one flat list of cells, arrows included, and answers presses
 * on it. carga_botones_camareros fills the list and must run first; after that m_pagina decides
 * which cells the positions refer to, and pulsa moves it. A completed choice is left in Resultado
 * and Eleccion. Queries run on the company connection shared through estado().
 */
#include "pos/personal/camareros.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>

namespace vq::pos {

namespace {
    db::Database& base_camareros()
    {
        if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->isOpen())
            estado().BaseDatosEmpresa = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa));
        return *estado().BaseDatosEmpresa;
    }
} // namespace

bool pide_contra_camareros()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("SolicitarContraCamareros")) == u"Si";
}

void ElegirCamarero::carga_botones_camareros()
{
    m_celdas.clear();
    m_pagina = 0;
    bool ok = false;
    const qlonglong turno
        = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")).trimmed().toLongLong(&ok);
    // The list was cleared first, so an unreadable shift number leaves no cells from an earlier
    // load.
    if (!ok)
        return;
    // DISTINCT keeps a waiter linked to the shift more than once from getting several cells.
    auto c = base_camareros().openCursor(
        QStringLiteral("SELECT DISTINCT Camareros.Codigo, Camareros.Nombre, Camareros.[Archivo Imagen] "
                       "FROM Camareros INNER JOIN [Camareros a Turnos] ON Camareros.Codigo = [Camareros a "
                       "Turnos].Camarero WHERE [No Mostrar en Tickets]=0 AND [Camareros a Turnos].Turno=?"),
        { turno });
    int pagina = 0;
    // k counts cells, not waiters: an arrow uses up a cell without moving the cursor, so the
    // current waiter is placed in a later one. 47 waiters fill one page without arrows; with 48,
    // cell 47 is the next arrow, cell 48 the previous arrow of page 1, and the last waiter takes
    // cell 49.
    for (int k = 0; !c->eof(); ++k) {
        CeldaCamarero celda;
        if (k == kCeldasPaginaCamareros * pagina + kCeldasPaginaCamareros - 1) {
            celda.tipo = CeldaCamarero::Siguiente;
            celda.rotulo = celda.etiqueta = QStringLiteral(">");
        } else if (k == kCeldasPaginaCamareros * pagina + kCeldasPaginaCamareros) {
            celda.tipo = CeldaCamarero::Anterior;
            celda.rotulo = celda.etiqueta = QStringLiteral("<");
            ++pagina;
        } else {
            const QVariant codigo = c->value(0);
            celda.codigo = int32_t(c->number(0));
            celda.imagen = c->text(2);
            celda.etiqueta = formatea_valor(codigo) + QStringLiteral(" - ") + formatea_valor(c->value(1));
            c->moveNext();
        }
        m_celdas.append(celda);
    }
}

int ElegirCamarero::paginas() const
{
    return int((m_celdas.size() + kCeldasPaginaCamareros - 1) / kCeldasPaginaCamareros);
}

QVector<CeldaCamarero> ElegirCamarero::celdas_pagina() const
{
    return m_celdas.mid(m_pagina * kCeldasPaginaCamareros, kCeldasPaginaCamareros);
}

QString ElegirCamarero::imagen_celda(int posicion) const
{
    const int k = m_pagina * kCeldasPaginaCamareros + posicion;
    if (k < 0 || k >= m_celdas.size() || m_celdas[k].imagen.isEmpty())
        return {};
    const QString& nombre = m_celdas[k].imagen;
    // On later pages position 0 is the previous arrow, which has no picture and has already
    // returned, so this concerns only the first waiter of page 0.
    if (posicion == 0) {
        const QString ruta = QDir(ruta_aplicacion()).filePath(ruta_local(nombre));
        return existe_ruta(ruta) ? ruta : QString();
    }
    const QString elegida = dime_foto_articulo(nombre);
    if (elegida.isEmpty())
        return {};
    const QString local = ruta_local(elegida);
    return QDir::isAbsolutePath(local) ? local : QDir(ruta_aplicacion()).filePath(local);
}

ElegirCamarero::Pulsacion ElegirCamarero::pulsa(int posicion, const QString& contra)
{
    const int k = m_pagina * kCeldasPaginaCamareros + posicion;
    // Without the upper bound, a position of 48 or more would reach a cell of a following page.
    if (posicion < 0 || posicion >= kCeldasPaginaCamareros || k >= m_celdas.size())
        return Pulsacion::Nada;
    const CeldaCamarero& celda = m_celdas[k];
    if (celda.tipo == CeldaCamarero::Siguiente) {
        // Needs no limit check, as a next arrow is placed only when a waiter remains for another
        // page.
        ++m_pagina;
        return Pulsacion::Pagina;
    }
    if (celda.tipo == CeldaCamarero::Anterior) {
        --m_pagina;
        return Pulsacion::Pagina;
    }
    if (pide_contra_camareros()) {
        auto c = base_camareros().openCursor(
            QStringLiteral("SELECT [Contra] FROM [Camareros] WHERE [No Mostrar en Tickets]= 0 And [Codigo] = ?"),
            { celda.codigo });
        const QString guardada = c->eof() ? QString() : c->text(0);
        // Releases the cursor before the message box, which waits for the user.
        c.reset();
        if (!verifyPassword(guardada, contra)) {
            msgBox(kContraIncorrecta, MsgIcon::None, MsgButtons::Ok);
            return Pulsacion::ContraIncorrecta;
        }
    }
    Resultado = QString::number(celda.codigo);
    Eleccion = true;
    return Pulsacion::Elegido;
}

} // namespace vq::pos
