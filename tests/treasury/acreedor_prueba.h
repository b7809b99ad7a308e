#pragma once
// The creditor the remittance tests charge for: the account 2100 0418 45
// 0200051332 with its IBAN prefix, the name made of the company's registered
// name as the window makes it, and the folder that receives the bank file.

#include "core/estado.h"
#include "treasury/normabanco.h"
#include "treasury/remesa.h"

#include <QString>

namespace vq::test {

inline void acreedor_de_prueba(tesoreria::DatosAcreedor& a, const QString& carpeta)
{
    a.Iban = QStringLiteral("ES91");
    a.Entidad = QStringLiteral("2100");
    a.Sucursal = QStringLiteral("0418");
    a.DC = QStringLiteral("45");
    a.Cuenta = QStringLiteral("0200051332");
    a.NombreAcreedor = tesoreria::normaliza_texto_banco(estado().RazonSocialEmpresa, 0, {}, QStringLiteral("ÑNñnÇCçc"));
    a.Carpeta = carpeta;
}

} // namespace vq::test
