#pragma once
// A printer object that paints its pages into pictures: the same calls, the
// same measure of text and the same page breaks as the printer and the PDF
// file, so a printout can be looked at (or compared) as images.

#include "devices/impresoras.h"

#include <QImage>
#include <QList>

namespace vq::impresion {

class ObjetoImpresoraImagen : public ObjetoImpresora {
public:
    // Pages painted at that many dots per inch, white, A4 unless a page
    // size is set.
    explicit ObjetoImpresoraImagen(int ppp = 96);

    void imprime(const QString& texto) override;
    void nueva_pagina() override;
    bool fin_documento() override;
    void dibuja_imagen(const QImage& imagen, double x, double y) override;
    double ScaleWidth() const override;
    void pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips) override;
    int32_t Width() const override;
    int32_t Height() const override;
    void dibuja_linea(double x, double y) override;
    void dibuja_rectangulo(double x, double y, uint32_t color, bool relleno) override;
    double ancho_texto(const QString& texto) const override;
    double ScaleHeight() const override;
    void pon_orientacion(int orientacion) override;
    int orientacion() const override { return m_orientacion; }
    void pon_copias(int) override { }
    void dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta) override;
    void dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void cancela_documento() override;

    // The pages of every document ended, in order.
    QList<QImage> paginas;

private:
    QImage& pagina();
    double px(double cm) const { return cm * m_ppp / 2.54; }
    int32_t ancho_twips() const;
    int32_t alto_twips() const;

    int m_ppp;
    int32_t m_ancho = 11906, m_alto = 16838;
    int m_orientacion = 1;
    QList<QImage> m_en_curso;
};

} // namespace vq::impresion
