#pragma once
// The filters of the figure tabs of a record form, as its logic keeps them:
// the date-range boxes (chkFecha 1 statistics, 0 documents), their dates
// (texFecha 2 and 3 statistics, 0 and 1 documents) and the "other companies"
// boxes (chkIncluir 0 statistics, 1 monthly, 2 documents). Each change says
// which tab's figures it makes stale, so a list never shows figures for
// other filters than the current ones. Also the sums of the documents tab as
// they are shown.

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <array>

namespace vq {

enum class PestañaCifras { Ninguna, Estadisticas, Acumulados, Documentos };

struct FiltrosCifras {
    std::array<bool, 2> chkFecha {};
    std::array<QString, 4> texFecha {};
    std::array<bool, 3> chkIncluir {};

    PestañaCifras marca_fecha(int indice, bool marcado)
    {
        if (indice < 0 || indice > 1)
            return PestañaCifras::Ninguna;
        chkFecha[size_t(indice)] = marcado;
        return indice == 1 ? PestañaCifras::Estadisticas : PestañaCifras::Documentos;
    }
    PestañaCifras marca_incluir(int indice, bool marcado)
    {
        if (indice < 0 || indice > 2)
            return PestañaCifras::Ninguna;
        chkIncluir[size_t(indice)] = marcado;
        return PestañaCifras(indice + 1);
    }
    PestañaCifras cambia_fecha(int indice, const QString& texto)
    {
        if (indice < 0 || indice > 3)
            return PestañaCifras::Ninguna;
        texFecha[size_t(indice)] = texto;
        return indice >= 2 ? PestañaCifras::Estadisticas : PestañaCifras::Documentos;
    }
};

// The sums of the documents tab (Label50 and Label51 with etiNombre and
// etiEuro 50 and 51): "Saldo:" and "Saldo Seleccionados:" over every kind,
// "Suma:" and "Suma Seleccionados:" over one.
QStringList rotulos_sumas(bool todos_los_tipos);
// A sum in the main currency with its decimals.
QString texto_suma(const Currency& suma);
// The same sum in the other currency, exact; empty without a rate.
QString texto_suma_otra_moneda(const Currency& suma);

} // namespace vq
