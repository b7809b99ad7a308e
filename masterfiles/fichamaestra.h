#pragma once
// What the waiters, rooms and terminals files share in their descriptions
// and windows: the masculine entity words, the add, change and delete rights
// with the protected code 0 and the duplicate that asks for a numeric code,
// and the figure tabs whose figures come later (until then they stay empty,
// their filters kept).

#include "forms/ficharegistro.h"
#include "forms/filtroscifras.h"
#include "forms/frmfichacifras.h"

namespace vq::maestros {

// The words of a masculine entity ("camarero ", "salon "): "del ", "un ",
// "el ", "mostrado ", "primer ", "ultimo ", "nuevo ".
inline std::array<QString, 10> palabras_masculinas(const QString& tabla, const QString& entidad, const QString& clave)
{
    return DescripcionFicha::palabras_masculinas(tabla, entidad, clave);
}

// Rights C52, C53 and C54, code 0 protected, the full keys, the keyboard on
// a click as the touch setting says, and the duplicate asking a numeric code
// of at most ancho characters (the next free one proposed).
inline void ficha_maestra_con_duplicado(DescripcionFicha& d, int ancho)
{
    d.derecho_añadir = QStringLiteral("C52");
    d.derecho_cambiar = QStringLiteral("C53");
    d.derecho_eliminar = QStringLiteral("C54");
    d.protegidos = { 0 };
    d.duplicado = EstiloDuplicado::CajaEntrada;
    d.propone_codigo_duplicado = true;
    d.ancho_duplicado = ancho;
    d.teclas_completas = true;
    d.teclado_clic = TecladoClic::SegunAjuste;
    d.busca_al_abrir = false;
}

// A record window with the figure tabs whose figures are not computed yet.
class frmFichaCifrasPendientes : public frmFichaCifras {
    Q_OBJECT
public:
    void abre_documento_lista() override {}

protected:
    using frmFichaCifras::frmFichaCifras;
    bool pestañas_activas() const override { return logica().AltaRapida.isEmpty(); }
    bool fecha_estadisticas() const override { return m_filtros.chkFecha[1]; }
    void chkFecha_Click(int indice, bool marcado) override { m_filtros.marca_fecha(indice, marcado); }
    void chkIncluir_Click(int indice, bool marcado) override { m_filtros.marca_incluir(indice, marcado); }
    void texFecha_Change(int indice, const QString& texto) override { m_filtros.cambia_fecha(indice, texto); }
    void calcula_estadisticas() override {}
    void calcula_acumulados() override {}
    void actualiza_documentos() override {}
    QString titulo_estadisticas() const override { return logica().titulo_registro(QStringLiteral("Estadísticas")); }
    QString subtitulo_estadisticas() const override { return {}; }
    // "Acumulados del camarero : 5 - Ana".
    QString titulo_acumulados() const override { return logica().titulo_registro(QStringLiteral("Acumulados")); }

    FiltrosCifras m_filtros;
};

} // namespace vq::maestros
