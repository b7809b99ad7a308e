#include "masterfiles/familias.h"
#include "printing/impresorastpv.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/mdlglobal.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/sistema.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "masterfiles/articulos.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QFileInfo>

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_familias()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmFamilias");
        d.titulo = QStringLiteral("Familias");
        d.tabla = QStringLiteral("Familias");
        d.ancho_codigo = 4;
        d.textos = DescripcionFicha::palabras_femeninas(
            QStringLiteral("Familias"), QStringLiteral("familia "), QStringLiteral("Codigo"));
        d.pregunta_guardar
            = QStringLiteral("La familia actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 4, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            { {}, QStringLiteral("Archivo Imagen:"), TipoCampo::Texto, 100 },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0 },
            { QStringLiteral("Tamaño"), QStringLiteral("Tamaño:"), TipoCampo::Numero, 3, false, FiltroTecla::Numerico },
            { QStringLiteral("Orden"), QStringLiteral("Orden:"), TipoCampo::Numero, 4, false, FiltroTecla::Numerico },
        };
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2400 } };
        d.derecho_añadir = QStringLiteral("C42");
        d.derecho_cambiar = QStringLiteral("C43");
        d.derecho_eliminar = QStringLiteral("C44");
        d.protegidos = { 0 };
        d.duplicado = EstiloDuplicado::CajaEntrada;
        d.propone_codigo_duplicado = true;
        d.ancho_duplicado = 4;
        d.teclado_clic = TecladoClic::SegunAjuste;
        // The code and the order boxes take the keypad.
        d.campos_teclado_numerico = { 0, 5 };
        d.busca_al_abrir = false;
        return d;
    }

    const QString kCombinados = QStringLiteral("Combinados");
    const QString kSumarImportes = QStringLiteral("Sumar Importes");
    const char* const kMarcasFamilia[] = { "Combinados", "Sumar Importes", "No Mostrar en Tickets",
        "Descripcion Centrada", "Negrita", "Cursiva", "Subrayado" };
    const QString kAjusteFuenteFamilias = QStringLiteral("UltimaFuenteFamilias");
    const QString kTituloCopiaFamilia = QStringLiteral("Reordenar Artículos.");
    const QString kFinPreguntaCopia
        = QStringLiteral("\r\n                       Este Proceso no se puede deshacerse");
} // namespace

int64_t asigna_impresora_familia(db::Database& base, int32_t familia, int impresora)
{
    return base.execute(
        QStringLiteral("UPDATE [Articulos] SET [impresora] = ? WHERE [Familia] = ?"), { impresora, familia });
}

int64_t copia_diseno_familia(db::Database& base, int32_t familia, const DisenoBoton& d)
{
    return base.execute(QStringLiteral("UPDATE [Articulos] SET [Color Fondo] = ?, [Color Texto] = ?, [Fuente] = ?, "
                                       "[Tamaño] = ?, [Negrita] = ?, [Cursiva] = ?, [Subrayado] = ? WHERE [Familia] = ?"),
        { qint64(int32_t(d.color_fondo)), qint64(int32_t(d.color_texto)), d.fuente, d.tamano, d.negrita, d.cursiva,
            d.subrayado, familia });
}

std::vector<ArticuloFamilia> articulos_familia(db::Database& base, int32_t familia)
{
    std::vector<ArticuloFamilia> filas;
    auto rs = base.openRecordset(QStringLiteral("SELECT [Referencia], [Descripcion] FROM [Articulos] WHERE [Familia] = ? "
                                                "ORDER BY [Referencia]"),
        db::RecordsetType::Snapshot, { familia });
    for (; !rs->eof(); rs->moveNext())
        filas.push_back({ formatea_valor(rs->value(0)), formatea_valor(rs->value(1)) });
    return filas;
}

LogicaFamilias::LogicaFamilias(QObject* parent)
    : FichaRegistro(descripcion_familias(), parent)
{
    m_impresoras = { QStringLiteral("Ninguna") };
    const auto nombres = impresion::dime_nombres_impresoras();
    for (const int n : { 2, 1, 3, 4, 5 })
        m_impresoras << nombres[size_t(n - 1)];
    pon_fuentes(services().fontFamilies());
}

void LogicaFamilias::pon_fuentes(const QStringList& fuentes)
{
    m_fuentes = fuentes;
    if (m_fuente.isEmpty() && !m_fuentes.isEmpty())
        m_fuente = m_fuentes.first();
}

void LogicaFamilias::comFuente_Click(const QString& fuente)
{
    marca_cambio();
    m_fuente = fuente;
    emit cambiado();
}

void LogicaFamilias::marca(const QString& columna, bool marcada)
{
    marca_cambio();
    m_marcas[columna] = marcada;
    if (columna == kCombinados) {
        // Summing the prices only means something for a family of combinations.
        m_sumarHabilitado = marcada;
        if (!marcada)
            m_marcas[kSumarImportes] = false;
    }
    emit cambiado();
}

void LogicaFamilias::btnExaminar_Click()
{
    if (!controles_habilitados())
        return;
    if (const auto elegido = pide_fichero_imagen(texto(ArchivoImagen))) {
        m_imagen = QImage(ruta_imagen(*elegido));
        cambia_texto(ArchivoImagen, *elegido);
        emit cambiado();
    }
}

void LogicaFamilias::sale_imagen()
{
    const QString ruta = texto(ArchivoImagen);
    if (ruta.isEmpty()) {
        m_imagen = QImage();
    } else {
        const QImage leida(ruta_imagen(ruta));
        if (leida.isNull()) {
            muestra_error(VqError(481, QStringLiteral("Imagen no válida")));
            return;
        }
        m_imagen = leida;
    }
    emit cambiado();
}

void LogicaFamilias::btnEditar_Click() { abre_imagen_registro(texto(ArchivoImagen)); }

void LogicaFamilias::btnBorrar_Click()
{
    if (!controles_habilitados())
        return;
    cambia_texto(ArchivoImagen, QString());
    sale_imagen();
}

void LogicaFamilias::elige_color(uint32_t& color)
{
    const auto c = services().chooseColor(color);
    if (!c)
        return;
    marca_cambio();
    color = *c;
    emit cambiado();
}

DisenoBoton LogicaFamilias::diseno() const
{
    return { m_colorFondo, m_colorTexto, m_fuente, texto_a_entero(texto(Tamano)), m_marcas.value(QStringLiteral("Negrita")),
        m_marcas.value(QStringLiteral("Cursiva")), m_marcas.value(QStringLiteral("Subrayado")) };
}

void LogicaFamilias::limpia_extras()
{
    // The other check boxes, the colours and the font keep their state.
    m_marcas[QStringLiteral("Descripcion Centrada")] = false;
    m_imagen = QImage();
}

void LogicaFamilias::muestra_extras(db::Recordset& rs)
{
    m_articulos.clear();
    for (const char* c : kMarcasFamilia) {
        const QString col = QString::fromUtf8(c);
        m_marcas[col] = rs.hasField(col) && db::toBool(rs.value(col));
    }
    m_sumarHabilitado = m_marcas.value(kCombinados);
    if (!m_sumarHabilitado)
        m_marcas[kSumarImportes] = false;
    pon_texto(ArchivoImagen, db::toText(rs.value(QStringLiteral("Archivo Imagen"))));
    // A picture that cannot be found leaves the preview without one, silently.
    const QString imagen = texto(ArchivoImagen);
    m_imagen = imagen.isEmpty() ? QImage() : QImage(ruta_imagen(imagen));
    m_colorFondo = uint32_t(db::toLong(rs.value(QStringLiteral("Color Fondo"))));
    m_colorTexto = uint32_t(db::toLong(rs.value(QStringLiteral("Color Texto"))));
    // The stored font as it is, even one this machine lacks: a box the
    // person does not change writes back what it was given.
    m_fuente = db::toText(rs.value(QStringLiteral("Fuente")));
    m_impresora = 0;
}

void LogicaFamilias::escribe_extras(db::Recordset& rs, bool)
{
    for (auto it = m_marcas.begin(); it != m_marcas.end(); ++it)
        if (rs.hasField(it.key()))
            rs.setValue(it.key(), it.value());
    // The picture is stored again, at 500 x 500, under the family code in
    // the company's families folder.
    QString origen = texto(ArchivoImagen);
    if (!origen.isEmpty() && QFileInfo(ruta_local(origen)).isRelative())
        origen = ruta_aplicacion() + u'/' + ruta_local(origen);
    QString guardado;
    if (!origen.isEmpty())
        guardado = QFileInfo::exists(origen)
            ? guarda_imagen_redimensionada(origen, nombre_carpeta_seguro(texto(Codigo)), nullptr,
                  QStringLiteral("FAMILIAS"), 500, 500, false)
            : texto(ArchivoImagen);
    rs.setValue(QStringLiteral("Archivo Imagen"), guardado);
    rs.setValue(QStringLiteral("Color Fondo"), qint64(int32_t(m_colorFondo)));
    rs.setValue(QStringLiteral("Color Texto"), qint64(int32_t(m_colorTexto)));
    rs.setValue(QStringLiteral("Fuente"), m_fuente);
    rs.setValue(QStringLiteral("Tamaño"), texto_a_entero(texto(Tamano)));
    m_fuentePendiente = m_fuentes.contains(m_fuente);
}

void LogicaFamilias::tras_guardar()
{
    if (!m_fuentePendiente)
        return;
    m_fuentePendiente = false;
    settings().save(QStringLiteral("Opciones"), kAjusteFuenteFamilias, m_fuente);
}

void LogicaFamilias::valores_nuevo()
{
    for (const char* c : { "No Mostrar en Tickets", "Descripcion Centrada", "Negrita", "Cursiva", "Subrayado" })
        m_marcas[QString::fromUtf8(c)] = false;
    pon_texto(Tamano, QStringLiteral("9"));
    m_colorFondo = 0x8000000F;
    m_colorTexto = 0;
    m_fuente = QStringLiteral("Tahoma");
    const QString ultima = settings().get(QStringLiteral("Opciones"), kAjusteFuenteFamilias);
    if (!ultima.isEmpty() && m_fuentes.contains(ultima))
        m_fuente = ultima;
}

bool LogicaFamilias::familia_mostrada(int32_t& codigo) const
{
    const QString t = texto(Codigo).trimmed();
    bool ok = false;
    codigo = t.toInt(&ok);
    if (!ok) {
        // Nothing to copy onto: no family is shown.
        msgBox(QStringLiteral("No hay ninguna familia en pantalla."), MsgIcon::Exclamation, MsgButtons::Ok,
            descripcion().titulo);
        return false;
    }
    return true;
}

void LogicaFamilias::copia_a_articulos(const QString& pregunta, const std::function<void(db::Database&, int32_t)>& copia)
{
    int32_t familia = 0;
    if (!familia_mostrada(familia))
        return;
    if (msgBox(pregunta + kFinPreguntaCopia, MsgIcon::Question, MsgButtons::OkCancel, kTituloCopiaFamilia)
        != MsgResult::Ok)
        return;
    // On the open company connection: the shared one is never replaced here.
    try {
        copia(*estado().BaseDatosEmpresa, familia);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaFamilias::cmdAsignarImpresora_Click()
{
    const int impresora = std::clamp(m_impresora, 0, 5);
    copia_a_articulos(QStringLiteral("   ¿Desea Copiar las impresoras a los Artículos de Esta familia? "),
        [impresora](db::Database& base, int32_t familia) { asigna_impresora_familia(base, familia, impresora); });
}

void LogicaFamilias::cmdCopiarDiseno_Click()
{
    const DisenoBoton d = diseno();
    copia_a_articulos(QStringLiteral("   ¿Desea Copiar el diseño a los Artículos de Esta familia? "),
        [d](db::Database& base, int32_t familia) { copia_diseno_familia(base, familia, d); });
}

void LogicaFamilias::carga_lista_articulos_familia()
{
    m_articulos.clear();
    int32_t familia = 0;
    if (familia_mostrada(familia)) {
        try {
            m_articulos = articulos_familia(*estado().BaseDatosEmpresa, familia);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    emit cambiado();
}

void LogicaFamilias::abre_articulo_familia(const QString& referencia)
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C41")))
        return;
    if (referencia.isEmpty())
        return;
    abre_ficha_registro(QStringLiteral("frmArticulos"), referencia, QString());
}

QString LogicaFamilias::titulo_articulos() const
{
    return QStringLiteral("Artículos de la Familia: ") + texto(Codigo) + QStringLiteral(" - ") + texto(Nombre);
}

} // namespace vq::maestros
