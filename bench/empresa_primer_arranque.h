#pragma once
// The company a benchmark works on: a temporary program folder with its own
// settings, the files the program's first start makes, and 01.MDB open as the
// company of the run (user "Supervisor"); everything put back at the end.

#include "bench/ventanas.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "schema/ficherosiniciales.h"
#include "schema/registro.h"

#include <QTemporaryDir>

namespace vq::bench {

// A benchmark sizes its own rows: the example rows of the first start (till,
// waiters, rooms and tables, families and articles) go first. Room 0, which
// the schema keeps, and the example print formats stay.
inline void vacia_ejemplo(db::Database& base)
{
    for (const char* tabla : { "Camareros a Turnos", "Camareros", "Cajas", "Mesas", "Articulos", "Familias" })
        base.execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
    base.execute(QStringLiteral("DELETE FROM [Salones] WHERE [Codigo] <> 0"));
}

class EmpresaPrimerArranque {
public:
    EmpresaPrimerArranque()
        : m_ajustes(m_carpeta.filePath(QStringLiteral("venquor.ini")))
    {
        setSettings(&m_ajustes);
        context().programFolder = m_carpeta.path();
        schema::registra_modulo();
        schema::crea_ficheros_iniciales(m_carpeta.path());
        EstadoGlobal& e = estado();
        e.FicheroEmpresa = QStringLiteral("01.MDB");
        e.UsuarioActual = QStringLiteral("Supervisor");
        e.BaseDatosEmpresa = abrir_base_datos(fichero());
        vacia_ejemplo(*e.BaseDatosEmpresa);
    }
    ~EmpresaPrimerArranque()
    {
        estado().BaseDatosEmpresa.reset();
        context().reset();
        setSettings(nullptr);
        vigila_ventanas();
    }
    EmpresaPrimerArranque(const EmpresaPrimerArranque&) = delete;
    EmpresaPrimerArranque& operator=(const EmpresaPrimerArranque&) = delete;

    // Euros as the main currency, two decimals for amounts, totals,
    // discounts and ticket quantities (what the point-of-sale benchmarks use).
    void en_euros()
    {
        EstadoGlobal& e = estado();
        e.MonedaPrincipal = 2;
        e.DecimalesEuros = 2;
        e.DecimalesTotal = 2;
        e.DecimalesDescuento = 2;
        e.DecimalesCantTicket = 2;
    }

    QString fichero() const { return m_carpeta.filePath(QStringLiteral("01.MDB")); }
    db::Database& base() { return *estado().BaseDatosEmpresa; }

private:
    QTemporaryDir m_carpeta;
    SettingsStore m_ajustes;
};

} // namespace vq::bench
