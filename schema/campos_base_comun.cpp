// The frame of the base-table step and the helpers its sections share.
#include "schema/campos_base.h"

#include "platform/windowservices.h"
#include "core/estado.h"

namespace vq::schema {

namespace campos_base {

    bool hay_tabla(db::Database& base, const QString& tabla)
    {
        const QStringList nombres = base.tableNames();
        for (const QString& n : nombres)
            if (n == tabla)
                return true;
        return false;
    }

    bool falta_campo(db::Database& base, const QString& tabla, const QString& campo)
    {
        if (!hay_tabla(base, tabla))
            return false;
        const db::TableDef def = base.tableDef(tabla);
        for (const db::FieldDef& f : def.fields)
            if (f.name == campo)
                return false;
        return true;
    }

    bool falta_indice(db::Database& base, const QString& tabla, const QString& indice)
    {
        if (!hay_tabla(base, tabla))
            return false;
        const db::TableDef def = base.tableDef(tabla);
        for (const db::IndexDef& i : def.indexes)
            if (i.name == indice)
                return false;
        return true;
    }

    db::FieldDef texto(const QString& nombre, int tamano)
    {
        db::FieldDef f(nombre, db::FieldType::Text, tamano);
        f.defaultValue = QStringLiteral("\"\"");
        f.allowZeroLength = true;
        return f;
    }

    db::FieldDef memo(const QString& nombre)
    {
        db::FieldDef f(nombre, db::FieldType::Memo);
        f.defaultValue = QStringLiteral("\"\"");
        f.allowZeroLength = true;
        return f;
    }

    db::FieldDef numero(const QString& nombre, db::FieldType tipo)
    {
        db::FieldDef f(nombre, tipo);
        f.defaultValue = 0;
        return f;
    }

    db::FieldDef si_no(const QString& nombre)
    {
        db::FieldDef f(nombre, db::FieldType::Boolean);
        f.defaultValue = false;
        return f;
    }

    db::FieldDef fecha(const QString& nombre) { return db::FieldDef(nombre, db::FieldType::Date); }

    bool anade_si_falta(db::Database& base, const QString& tabla, const db::FieldDef& campo)
    {
        if (!falta_campo(base, tabla, campo.name))
            return false;
        base.addField(tabla, campo);
        return true;
    }

    void seccion(db::Database& base, const std::function<void()>& cuerpo)
    {
        db::Transaction t(base);
        if (!estado().CapturaErrores) {
            cuerpo();
            t.commit();
            return;
        }
        try {
            cuerpo();
            t.commit();
        } catch (const std::exception&) {
            // Leaving the block rolls the section back; the step goes on.
        }
    }

    void eventos() { services().processEvents(); }

} // namespace campos_base

void actualiza_campos_base(ContextoPaso& c)
{
    using namespace campos_base;
    db::Database& base = c.base();
    secciones_tickets_pagos(base);
    secciones_tablas(base);
    secciones_facturado(base);
    seccion_nif(base);
    secciones_formatos_fabricaciones(base);
    seccion_descuentos(base);
    secciones_actualizaciones(base);
    secciones_finales(base);
}

PasoActualizacion paso_campos_base()
{
    PasoActualizacion p;
    p.orden = 11;
    p.procedimiento = QStringLiteral("actualiza_campos_base");
    p.nombre_log = kPasoCamposBase;
    p.marco = Marco::ContinuaError;
    p.vuelve_sin_empresa = false;
    p.ejecuta = [](ContextoPaso& c) { actualiza_campos_base(c); };
    return p;
}

} // namespace vq::schema
