/*
 * Holds the behaviour of the tables form, from the list of its boxes to the figures of its three
 * extra tabs. The overrides carry the price level, the room's name and the two pictures between a
 * record and the form, with the boxes addressed by their Caja index. The tab figures are worked
 * out on request from m_filtros and kept in members; a change of a filter empties the figures that
 * depend on it. Whatever empties or recalculates figures ends in avisa_pestañas, which raises the
 * version and then signals, while a new selection in the documents list signals alone.
 */
#include "masterfiles/mesas.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "core/utilidades.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <QDir>

namespace vq::maestros {

namespace {
    // The list of boxes must keep the order of Caja: the boxes of de_lugares take 0 to 3, and
    // those appended here land on 4 (Personas) to 7 (Salon). A box inserted in between would shift
    // each index used below.
    DescripcionFicha descripcion_mesas()
    {
        DescripcionFicha d
            = DescripcionFicha::de_lugares(QStringLiteral("frmMesas"), QStringLiteral("Mesas"), QStringLiteral("mesa "));
        d.campos.insert(d.campos.end(), {
            { QStringLiteral("Personas"), QStringLiteral("Número de Personas:"), TipoCampo::Numero, 4, false,
                FiltroTecla::Numerico },
            // The pictures are written by the form: the stored copy's path.
            { QString(), QStringLiteral("Ruta Imagen Mesa Libre"), TipoCampo::Texto },
            { QString(), QStringLiteral("Ruta Imagen Mesa Ocupada"), TipoCampo::Texto },
            { QStringLiteral("Salon"), QStringLiteral("Salón:"), TipoCampo::Numero, 4, false, FiltroTecla::Numerico },
        });
        d.columnas = { { QStringLiteral("Cod."), 1300 }, { QStringLiteral("Nombre"), 2250 } };
        d.derecho_añadir = QStringLiteral("C52");
        d.derecho_cambiar = QStringLiteral("C53");
        d.derecho_eliminar = QStringLiteral("C54");
        d.duplicado = EstiloDuplicado::AltaConValores;
        d.teclado_clic = TecladoClic::Siempre;
        d.teclado_numerico = true;
        d.busca_al_abrir = false;
        return d;
    }

    // Both arrays are indexed by lado(), 0 for the free picture and 1 for the occupied one, so
    // their order must stay the same.
    const char* const kColumnasImagen[] = { "Archivo Imagen", "Archivo Imagen Ocupado" };
    // The table's code is added to the prefix: the free picture of table 12 is named
    // mesa_libre_12.
    const char* const kNombresImagen[] = { "mesa_libre_", "mesa_ocupado_" };
} // namespace

// These texts are themselves what [Precios] stores, and the position is what m_tarifa holds. A
// reworded text would no longer be found in records saved before, which would then show as the
// first level.
QStringList LogicaMesas::tarifas()
{
    return { QStringLiteral("Precios Barra"), QStringLiteral("Precios Mesa"), QStringLiteral("Precios Terraza") };
}

// Index 0 stands for no restriction and is not a kind of document; actualiza_documentos takes it
// off before it asks for rows.
QStringList LogicaMesas::tipos_documentos() { return { QStringLiteral("[Todos]"), QStringLiteral("Tickets de Venta") }; }

LogicaMesas::LogicaMesas(QObject* parent)
    : FichaRegistro(descripcion_mesas(), parent)
{
}

void LogicaMesas::comPrecios_Click(int indice)
{
    // Choosing the level already shown is no change, so the record is not marked as modified by
    // it.
    if (indice < 0 || indice >= tarifas().size() || indice == m_tarifa)
        return;
    m_tarifa = indice;
    marca_cambio();
    emit cambiado();
}

// Persons and room go to the record as whole numbers; the other boxes keep the base conversion.
QVariant LogicaMesas::valor_campo(int i) const
{
    if (i == Personas || i == Salon)
        return QVariant(qlonglong(texto_a_long(texto(i))));
    return FichaRegistro::valor_campo(i);
}

void LogicaMesas::limpia_extras()
{
    m_tarifa = 0;
    m_nombreSalon.clear();
    // The version rises even if the room's name was already empty, so a view that compares
    // versions notices the emptied record.
    ++m_versionRegistro;
    m_vista = {};
}

void LogicaMesas::valores_nuevo()
{
    m_tarifa = 0;
    pon_texto(Personas, QStringLiteral("4"));
}

void LogicaMesas::muestra_extras(db::Recordset& rs)
{
    // indexOf gives -1 for a text that is not one of the levels, and such a record shows as level
    // 0, "Precios Barra". Saving it then writes that level.
    const int t = int(tarifas().indexOf(db::toText(rs.value(QStringLiteral("Precios")))));
    m_tarifa = t < 0 ? 0 : t;
    m_nombreSalon = dime_campo_tabla(QStringLiteral("Salones"), rs.value(QStringLiteral("Salon")), QStringLiteral("Nombre"), false, true);
    ++m_versionRegistro;
    for (const int caja : { ImagenLibre, ImagenOcupada }) {
        // Box 5 reads column 0 and box 6 column 1, through lado().
        const QString ruta = formatea_valor(rs.value(QString::fromUtf8(kColumnasImagen[lado(caja)])));
        pon_texto(caja, ruta);
        // Only a picture that is there is previewed when a record shows.
        const QString fichero = ruta_imagen(ruta);
        // A path whose file is gone stays in its box with a null preview and without a message,
        // unlike sale_imagen, which reports it.
        m_vista[lado(caja)] = !ruta.isEmpty() && existe_ruta(fichero) ? QImage(fichero) : QImage();
    }
}

// The pictures are saved from m_vista and not from the files named in the boxes, so the previews
// must be up to date before a save.
void LogicaMesas::escribe_extras(db::Recordset& rs, bool)
{
    rs.setValue(QStringLiteral("Precios"), tarifas().value(m_tarifa));
    for (const int caja : { ImagenLibre, ImagenOcupada }) {
        // Every save writes both copies afresh from the previews.
        const QString nombre = QString::fromUtf8(kNombresImagen[lado(caja)]) + texto(Codigo);
        // The record gets the path this call returns, not the text of the box, which may still
        // name the file the user picked.
        const QString guardada = guarda_imagen_redimensionada(
            texto(caja), nombre, m_vista[lado(caja)], QStringLiteral("Mesas"), 64, 64, false);
        rs.setValue(QString::fromUtf8(kColumnasImagen[lado(caja)]), guardada);
    }
}

void LogicaMesas::sale_imagen(int caja)
{
    const QString ruta = texto(caja);
    QImage& vista = m_vista[lado(caja)];
    // Emptied before the attempt, so a picture that fails to load leaves no preview rather than
    // the previous one.
    vista = QImage();
    if (!ruta.isEmpty()) {
        const QImage leida(ruta_imagen(ruta));
        // The error is shown, not thrown: the path stays in the box and cambiado is still emitted
        // below.
        if (leida.isNull())
            muestra_error(VqError(481, QStringLiteral("Imagen no válida")));
        else
            vista = leida;
    }
    emit cambiado();
}

void LogicaMesas::btnAbrir_Click(int caja)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Abrir imagen");
    r.filter = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    r.fileName = texto(caja);
    const auto elegido = services().openFile(r, false);
    // The dialog may change the current folder: the working folder comes back.
    vuelve_carpeta_trabajo();
    // A cancelled dialog leaves the box and its preview untouched.
    if (!elegido || elegido->files.isEmpty())
        return;
    // The box is set first because sale_imagen reads the path from it.
    cambia_texto(caja, elegido->files.first());
    sale_imagen(caja);
    pide_foco_campo(caja);
}

void LogicaMesas::btnEditar_Click(int caja)
{
    const QString ruta = texto(caja);
    if (ruta.isEmpty()) {
        msgBox(QStringLiteral("No hay Imagen Asociada"), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    // The desktop opens the picture: never a command line.
    abre_enlace_guardado(ruta_imagen(ruta));
}

void LogicaMesas::btnBorrar_Click(int caja)
{
    // With the box empty, sale_imagen only drops the preview and signals; no error box can appear.
    cambia_texto(caja, QString());
    sale_imagen(caja);
}

void LogicaMesas::avisa_pestañas()
{
    // Raised before the signal, so that a listener reading version_pestañas() already gets the new
    // number.
    ++m_versionPestañas;
    emit pestanas_cambiadas();
}

// Each of the three calls notifies by itself, so one run raises the version by three and emits
// three signals.
void LogicaMesas::limpia_otras_pestañas()
{
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

void LogicaMesas::limpia_estadisticas()
{
    m_estadisticas.clear();
    avisa_pestañas();
}

void LogicaMesas::limpia_acumulados()
{
    m_acumulados = {};
    avisa_pestañas();
}

void LogicaMesas::limpia_documentos()
{
    m_documentos = {};
    // The sums describe selected rows, so they must go together with the rows.
    m_sumaSeleccion.clear();
    m_sumaSeleccionOtra.clear();
    avisa_pestañas();
}

// Receives the tab that a filter change affects; any other value clears nothing.
void LogicaMesas::limpia_pestaña(PestañaCifras p)
{
    if (p == PestañaCifras::Estadisticas)
        limpia_estadisticas();
    else if (p == PestañaCifras::Acumulados)
        limpia_acumulados();
    else if (p == PestañaCifras::Documentos)
        limpia_documentos();
}

// The filter object records the tick and answers with the tab it belongs to, whose figures are
// then out of date.
void LogicaMesas::chkFecha_Click(int indice, bool marcado) { limpia_pestaña(m_filtros.marca_fecha(indice, marcado)); }

void LogicaMesas::chkIncluir_Click(int indice, bool marcado) { limpia_pestaña(m_filtros.marca_incluir(indice, marcado)); }

void LogicaMesas::texFecha_Change(int indice, const QString& texto)
{
    // Setting the same text again must not throw away figures already calculated. The range test
    // comes first, as it protects the array access.
    if (indice >= 0 && indice <= 3 && m_filtros.texFecha[size_t(indice)] == texto)
        return;
    limpia_pestaña(m_filtros.cambia_fecha(indice, texto));
}

void LogicaMesas::comTipDocumentos_Click(int indice)
{
    // The list is emptied even when the same kind is chosen again, and stays so until
    // actualiza_documentos runs.
    m_tipoDocumentos = indice;
    limpia_documentos();
}

// The arguments are indexes into the shared filter arrays, with primera naming the first of two
// neighbouring dates. Statistics pass (1, 2, 0) and get dates 2 and 3; documents pass (0, 0, 2)
// and get dates 0 and 1. Nothing is range checked, so primera may be 2 at most.
PeticionMesa LogicaMesas::peticion(int casilla, int primera, int incluir) const
{
    return { texto(Codigo), m_filtros.chkFecha[size_t(casilla)], m_filtros.texFecha[size_t(primera)],
        m_filtros.texFecha[size_t(primera + 1)], m_filtros.chkIncluir[size_t(incluir)] };
}

void LogicaMesas::calcula_estadisticas()
{
    services().setBusy(true);
    // The bare concepts go in first: if the calculation throws, the tab shows them instead of the
    // figures of an earlier run.
    m_estadisticas = conceptos_estadisticas_mesa();
    try {
        m_estadisticas = calcula_estadisticas_mesa(peticion(1, 2, 0));
        services().setBusy(false);
    } catch (const std::exception& e) {
        // The busy state ends before the error box opens, and each path must end it once.
        services().setBusy(false);
        muestra_error(e);
    }
    avisa_pestañas();
}

// Takes no date filter, only the day to count from and tick 1 for the other companies. After a
// failure the totals are left empty, and the tab is notified either way.
void LogicaMesas::calcula_acumulados(const QDate& hoy)
{
    services().setBusy(true);
    m_acumulados = {};
    try {
        m_acumulados = calcula_acumulados_mesa(texto(Codigo), m_filtros.chkIncluir[1], hoy);
        services().setBusy(false);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
    avisa_pestañas();
}

void LogicaMesas::actualiza_documentos()
{
    if (m_filtros.texFecha[0].isEmpty() || m_filtros.texFecha[1].isEmpty()) {
        msgBox(QStringLiteral("Error, ha de introducir los valores de las fechas."), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    m_documentos = {};
    // Set before the load, so that it also holds when the load fails and the assignment below
    // never happens.
    m_documentos.con_empresa = m_filtros.chkIncluir[2];
    m_sumaSeleccion.clear();
    m_sumaSeleccionOtra.clear();
    QStringList tipos = tipos_documentos();
    tipos.removeFirst();
    if (m_tipoDocumentos > 0)
        tipos = QStringList { tipos_documentos().value(m_tipoDocumentos) };
    services().setBusy(true);
    try {
        m_documentos = carga_documentos_mesa(peticion(0, 0, 2), tipos);
        services().setBusy(false);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
    // Also set after a failure: it tells that a load was tried, not that rows were found.
    m_documentos.cargado = true;
    // The newest row is the selected one.
    if (!m_documentos.filas.isEmpty()) {
        m_sumaSeleccion = texto_suma(m_documentos.filas.first().valor);
        m_sumaSeleccionOtra = texto_suma_otra_moneda(m_documentos.filas.first().valor);
    }
    avisa_pestañas();
}

void LogicaMesas::selecciona_documentos(const QList<int>& filas)
{
    Currency suma;
    // Tells an empty selection from one that adds up to zero: rows of 10 and -10 show the sum 0,
    // while no valid row shows a blank. Row numbers outside the list are skipped.
    bool alguna = false;
    for (const int f : filas)
        if (f >= 0 && f < m_documentos.filas.size()) {
            suma += m_documentos.filas[f].valor;
            alguna = true;
        }
    m_sumaSeleccion = alguna ? texto_suma(suma) : QString();
    m_sumaSeleccionOtra = alguna ? texto_suma_otra_moneda(suma) : QString();
    // Only the selected sum changed and not the tab's figures, so the version stays as it is.
    emit pestanas_cambiadas();
}

// The label pair depends on whether all kinds are listed; element 0 labels the total and element 1
// the selection.
QString LogicaMesas::rotulo_suma() const { return rotulos_sumas(m_tipoDocumentos == 0)[0]; }

QString LogicaMesas::rotulo_suma_seleccion() const { return rotulos_sumas(m_tipoDocumentos == 0)[1]; }

void LogicaMesas::abre_documento(int fila)
{
    if (fila < 0 || fila >= m_documentos.filas.size()) {
        // The "[Ninguno]" row: the opening's own message.
        abre_ficha_registro(QString(), QString(), QString());
        return;
    }
    const FilaDocumentoMesa& d = m_documentos.filas[fila];
    // The ticket screen opens tickets of the open company file only: a row
    // of another file would show that file's number in this one.
    if (d.fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) != 0) {
        msgBox(QStringLiteral("El documento pertenece a otra empresa (") + d.fichero
                + QStringLiteral("). Abra esa empresa para verlo."),
            MsgIcon::Information, MsgButtons::Ok, descripcion().titulo);
        return;
    }
    // The kind of document decides which form opens, so a new kind in the list also needs its form
    // there.
    abre_ficha_registro(dime_formulario_documento(d.documento), d.numero, d.documento);
}

QString LogicaMesas::titulo_estadisticas() const { return titulo_registro(QStringLiteral("Estadísticas")); }

QString LogicaMesas::subtitulo_estadisticas() const
{
    // Without the date filter the dates do not limit the figures, so none are printed.
    if (!m_filtros.chkFecha[1])
        return {};
    return subtitulo_fechas(m_filtros.texFecha[2], m_filtros.texFecha[3]);
}

QString LogicaMesas::titulo_acumulados() const { return titulo_registro(QStringLiteral("Acumulados")); }

QString LogicaMesas::titulo_documentos() const { return titulo_registro(QStringLiteral("Documentos")); }

QString LogicaMesas::subtitulo_documentos() const
{
    if (!m_filtros.chkFecha[0])
        return {};
    return QStringLiteral(".  ") + subtitulo_fechas(m_filtros.texFecha[0], m_filtros.texFecha[1]);
}

} // namespace vq::maestros
