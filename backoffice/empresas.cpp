/*
 * Describes the company form to the record-form base and supplies the steps particular to it: how
 * numbers are shown, how the logo is loaded, scaled and stored, and how a new company file is
 * made. The logo has two halves, the path in its box and the picture in m_logo, and the button and
 * focus handlers update one from the other. Saving writes the picture as a bitmap in the program
 * folder and puts that file's name in the record. The flag for invoices chooses the file name and
 * makes a save end with a request to close the program.
 */
#include "backoffice/empresas.h"

#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mantenimiento.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "core/validaciones.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace vq::backoffice {

namespace {
    const QString kTituloEmpresas = QStringLiteral("Datos de Empresa");

    CampoFicha campo(const char* columna, const char* etiqueta, int longitud, TipoCampo tipo = TipoCampo::Texto)
    {
        CampoFicha c;
        c.columna = QString::fromUtf8(columna);
        c.etiqueta = QString::fromUtf8(etiqueta);
        c.longitud = longitud;
        c.tipo = tipo;
        return c;
    }

    // A path kept in the logo box: as typed when absolute, else in the
    // program folder.
    QString ruta_logo(const QString& texto)
    {
        // An empty box gives an empty path, which carga_logo tests for before it looks for a file.
        if (texto.isEmpty())
            return {};
        const QString local = ruta_local(texto);
        // A bare name such as "LOGO.bmp", which is what escribe_extras stores, is looked for in
        // the program folder, whatever the current directory is.
        return QFileInfo(local).isAbsolute() ? local : QDir(ruta_aplicacion()).filePath(local);
    }

    // A file dialog or an opened link can leave the process in another current directory, and
    // relative paths would then resolve against it. The handlers below call this on their way out,
    // also when the user cancelled or the box was empty. With no working folder set, the directory
    // stays as it is.
    void vuelve_a_carpeta_trabajo()
    {
        if (!estado().CarpetaTrabajo.isEmpty())
            QDir::setCurrent(estado().CarpetaTrabajo);
    }
} // namespace

DescripcionFicha LogicaEmpresas::descripcion_empresas()
{
    DescripcionFicha d;
    d.formulario = QStringLiteral("frmEmpresas");
    d.titulo = kTituloEmpresas;
    d.tabla = QStringLiteral("Datos Empresa");
    d.ancho_codigo = 2;
    d.textos = { QStringLiteral("Datos Empresa"), QStringLiteral("empresa "), QStringLiteral("de la "),
        QStringLiteral("una "), QStringLiteral("la "), QStringLiteral("mostrada "), QStringLiteral("primera "),
        QStringLiteral("última "), QStringLiteral("nueva "), QStringLiteral("Codigo") };
    d.pregunta_guardar
        = QStringLiteral("Los datos de la empresa han sufrido modificaciones. ¿Desea guardar los cambios?");
    CampoFicha codigo = campo("Codigo", "Código:", 2, TipoCampo::Codigo);
    codigo.obligatorio = true;
    codigo.filtro = FiltroTecla::Numerico;
    CampoFicha nombre = campo("Nombre", "Nombre:", 40);
    nombre.obligatorio = true;
    CampoFicha anyo = campo("Año", "Año:", 4, TipoCampo::Numero);
    anyo.filtro = FiltroTecla::Numerico;
    CampoFicha cp = campo("Codigo Postal", "Cod. Postal:", 5, TipoCampo::Numero);
    cp.filtro = FiltroTecla::Numerico;
    // The empty column name marks a box that is not copied to a column directly: muestra_extras
    // and escribe_extras carry it to and from [Archivo Imagen], and guarda_alta skips it.
    CampoFicha imagen = campo("", "Archivo Imagen:", 0);
    CampoFicha notas = campo("Observaciones", "Observaciones:", 0);
    notas.ultimo = true;
    // The order here must be that of the enum Caja, because the rest of the class reaches the
    // boxes by those positions. A field inserted in one list alone would shift every later box, so
    // that, for example, texto(Provincia) would read its neighbour.
    d.campos = { codigo, nombre, campo("Razon Social", "Razon Social:", 40), anyo, campo("Actividad", "Actividad:", 40),
        campo("Domicilio", "Domicilio:", 40), cp, campo("Poblacion", "Población:", 40),
        campo("Provincia", "Provincia:", 25), campo("Pais", "País:", 25), campo("Telefono 1", "Telefono 1:", 17),
        campo("Telefono 2", "Telefono 2:", 17), campo("Fax", "Fax:", 17), campo("E-Mail", "E-Mail:", 50),
        campo("Web", "Web:", 50), campo("NIF", "N.I.F:", 15), campo("Afiliacion", "Código Turismo:", 15),
        campo("Registro Mercantil", "Reg. Mercantil:", 80), imagen, notas };
    d.columnas = { { QStringLiteral("Código"), 800 }, { QStringLiteral("Nombre"), 3000 } };
    d.derecho_cambiar = QStringLiteral("C13");
    d.propone_codigo = false;
    d.busca = false;
    d.sin_lista = true;
    d.alta_conserva_valores = true;
    d.teclas_completas = true;
    d.teclado_clic = TecladoClic::SegunAjuste;
    d.campos_teclado_numerico = { Codigo, Anyo };
    return d;
}

LogicaEmpresas::LogicaEmpresas()
    : FichaRegistro(descripcion_empresas())
{
}

// The code, the year and the postal code pass through a whole number before they are formatted.
// Null is tested first because toLongLong() turns it into 0, which would show as a figure in a box
// that has no value.
QString LogicaEmpresas::muestra_valor(int i, const QVariant& valor) const
{
    if (i == CodigoPostal)
        return valor.isNull() ? QString() : formatea_valor(QVariant(qlonglong(valor.toLongLong())), 99);
    if (i == Anyo || i == Codigo)
        return valor.isNull() ? QString() : formatea_valor(QVariant(qlonglong(valor.toLongLong())));
    return FichaRegistro::muestra_valor(i, valor);
}

void LogicaEmpresas::limpia_extras() { m_logo = QImage(); }

void LogicaEmpresas::muestra_extras(db::Recordset& rs)
{
    const QString archivo = db::toText(rs.value(QStringLiteral("Archivo Imagen")));
    pon_texto(ArchivoImagen, archivo);
    // A logo file that is missing shows no picture and no message.
    carga_logo(archivo);
}

// The old picture is dropped first, so a missing or unreadable file leaves m_logo null.
// escribe_extras relies on that: null means there is no picture to store.
void LogicaEmpresas::carga_logo(const QString& fichero)
{
    m_logo = QImage();
    const QString ruta = ruta_logo(fichero);
    if (!ruta.isEmpty() && QFileInfo(ruta).isFile())
        m_logo.load(ruta);
}

void LogicaEmpresas::valores_nuevo()
{
    pon_texto(Anyo, formatea_valor(QVariant(qlonglong(QDate::currentDate().year()))));
    pon_texto(Nombre, QString());
}

// Each character is replaced one for one, and the letter test is Unicode, so accents survive:
// "Café/Bar 2" becomes "Café_Bar 2".
QString LogicaEmpresas::nombre_seguro(const QString& nombre)
{
    QString r;
    for (const QChar c : nombre)
        r += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
    return r;
}

// The name comes from the shared state and not from the Nombre box, so an edited name that is not
// yet in the state does not count here. A company called "Bar Sol" gives "empresaBar Sol.bmp",
// while the invoice name is the same for any company.
QString LogicaEmpresas::nombre_fichero_logo() const
{
    if (m_usarEnFacturas)
        return QStringLiteral("LOGO.bmp");
    return QStringLiteral("empresa") + nombre_seguro(estado().NombreEmpresa) + QStringLiteral(".bmp");
}

// There are three outcomes: an empty box empties the column, a path without a readable picture is
// kept as typed, and a picture is written to disk and its file name stored.
void LogicaEmpresas::escribe_extras(db::Recordset& rs, bool)
{
    const QString caja = texto(ArchivoImagen);
    if (caja.isEmpty()) {
        rs.setValue(QStringLiteral("Archivo Imagen"), QString());
        return;
    }
    // The box can hold a path whose picture is not loaded, so it gets one more try before the
    // picture is taken as absent.
    if (m_logo.isNull())
        carga_logo(caja);
    if (m_logo.isNull()) {
        // Nothing to store: the name stays as typed.
        rs.setValue(QStringLiteral("Archivo Imagen"), caja);
        return;
    }
    // Stored straight from the picture shown, scaled to 136 x 92.
    const QString nombre = nombre_fichero_logo();
    // The proportions are not kept: a 400 x 400 logo is squeezed to 136 x 92. The scaled copy is
    // separate, so m_logo keeps its full size.
    const QImage reducida = m_logo.scaled(136, 92, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The file is written before the column is set, so a failed write throws while the record
    // still has its former image name.
    if (!reducida.save(QDir(ruta_aplicacion()).filePath(nombre), "BMP"))
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(nombre));
    rs.setValue(QStringLiteral("Archivo Imagen"), nombre);
}

void LogicaEmpresas::guardado()
{
    // The options are reloaded on every save; the closing message and the signal follow only when
    // the logo is meant for invoices.
    recarga_opciones_empresa();
    if (m_usarEnFacturas) {
        msgBox(QStringLiteral("Se va a Proceder a Cerrar el programa para que acepte los cambios."));
        emit pide_salida();
    }
}

// Checks the code, then creates the file. Each way of failing has already shown its message when
// false is returned, so the caller need not report it again. The two code checks also send the
// focus back to the code box.
bool LogicaEmpresas::guarda_alta()
{
    const QString codigo_texto = texto(Codigo);
    const int codigo = texto_a_long(codigo_texto);
    // Both ends are accepted: 1 and 99 pass, 0 and 100 do not.
    if (codigo < 1 || codigo > 99) {
        avisa(kCodigoEmpresaFueraDeRango);
        pide_foco_campo(Codigo);
        return false;
    }
    if (existe_fichero_empresa(codigo)) {
        avisa(QStringLiteral("Este código ya existe."));
        pide_foco_campo(Codigo);
        return false;
    }
    QVariantMap columnas;
    for (int i = 0; i < num_campos(); ++i) {
        const CampoFicha& c = descripcion().campos[size_t(i)];
        if (!c.columna.isEmpty())
            columnas.insert(c.columna, valor_campo(i));
    }
    // The loop has already stored the box's value under this key; insert replaces it with the
    // parsed number that was checked above.
    columnas.insert(QStringLiteral("Codigo"), codigo);
    const bool conserva
        = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("NoTraspasarNuevaEmpresa")) == u"Si";
    // The busy state ends on both paths before a message appears, so neither the error nor the
    // success box waits behind it.
    services().setBusy(true);
    try {
        crea_fichero_empresa(codigo, columnas, conserva);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error_guardado(e);
        return false;
    }
    services().setBusy(false);
    msgBox(QStringLiteral("Nueva Empresa ") + codigo_texto + QStringLiteral(" - ") + texto(Nombre)
            + QStringLiteral("\n") + QStringLiteral("creada correctamente."),
        MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Crear Nueva Empresa"));
    services().processEvents();
    return true;
}

// The value kept can differ from the one passed in, since any answer but Ok turns a tick into
// false. The signal goes out in that case too, so that a view can take the tick back from
// usar_en_facturas().
void LogicaEmpresas::chkLogo_Click(bool marcado)
{
    if (marcado
        && msgBox(QStringLiteral("Si Marcas esta opción, Al guardar Se cerrara el programa para que acepte los cambio"),
               MsgIcon::None, MsgButtons::OkCancel, QStringLiteral("¿Guardar logo?"))
            != MsgResult::Ok)
        marcado = false;
    m_usarEnFacturas = marcado;
    emit cambiado();
}

void LogicaEmpresas::btnAbrir_Click()
{
    FileDialogRequest pide;
    pide.title = QStringLiteral("Abrir imagen");
    pide.filter = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    pide.fileName = texto(ArchivoImagen);
    const auto elegido = services().openFile(pide, false);
    if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty()) {
        // The path is made absolute because ruta_logo would resolve a relative one against the
        // program folder and not against the folder the user picked from.
        const QString ruta = QFileInfo(elegido->files.first()).absoluteFilePath();
        cambia_texto(ArchivoImagen, ruta);
        carga_logo(ruta);
        emit cambiado();
    }
    vuelve_a_carpeta_trabajo();
}

void LogicaEmpresas::btnBorrar_Click()
{
    m_logo = QImage();
    cambia_texto(ArchivoImagen, QString());
    emit cambiado();
}

void LogicaEmpresas::btnEditar_Click()
{
    const QString caja = texto(ArchivoImagen);
    if (caja.isEmpty())
        msgBox(QStringLiteral("no hay ninguna imagen que mostrar"));
    else
        abre_enlace_guardado(ruta_logo(caja));
    vuelve_a_carpeta_trabajo();
}

// The file is loaded into a local image, so a failure reports the error and returns with the
// previous picture still in m_logo and no change signalled. carga_logo differs on both points: it
// clears the picture and stays silent.
void LogicaEmpresas::sale_logo()
{
    const QString caja = texto(ArchivoImagen);
    if (caja.isEmpty()) {
        m_logo = QImage();
    } else {
        const QString ruta = ruta_logo(caja);
        QImage imagen;
        if (!imagen.load(ruta)) {
            muestra_error(VqError(err::FileIo, QStringLiteral("No se puede cargar la imagen '%1'").arg(caja)));
            return;
        }
        m_logo = imagen;
    }
    emit cambiado();
}

void LogicaEmpresas::sale_codigo_postal()
{
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia")) != u"Si")
        return;
    QString provincia = texto(Provincia);
    // The province is passed in and may come back changed. The comparison after it leaves the box
    // alone when the postal code brings nothing new.
    asigna_provincia_cp(texto(CodigoPostal), provincia);
    if (provincia != texto(Provincia))
        cambia_texto(Provincia, provincia);
    emit cambiado();
}

void LogicaEmpresas::abre_correo()
{
    if (!texto(Correo).isEmpty())
        abre_enlace_guardado(QStringLiteral("mailto:") + texto(Correo));
    vuelve_a_carpeta_trabajo();
}

void LogicaEmpresas::abre_web()
{
    if (!texto(Web).isEmpty())
        abre_enlace_guardado(texto(Web));
    vuelve_a_carpeta_trabajo();
}

} // namespace vq::backoffice
