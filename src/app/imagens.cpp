/*
 * Draws the file-list status icons and the window emblem with QPainter instead of loading image
 * files. Each picture is laid out on a fixed design grid, 16 units for the status icons and 48 for
 * the emblem, and scaled to the requested size, so one set of coordinates serves every size.
 * imagemStatus builds each icon once, with pixmaps at four sizes, and keeps it in a static cache
 * indexed by the LinhaArquivo status value. legendaStatus gives the caption for the same index.
 */
#include "app/imagens.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace sicom {

namespace {

QPixmap desenhaStatus(int indice, int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit becomes lado/16 pixels. At 24 px the scale is 1.5, so the 14-unit circle comes
    // out 21 px wide.
    const double s = lado / 16.0;
    p.scale(s, s);
    // The white stroke drawn over the filled circle by both the error cross and the success check.
    QPen traco(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (indice) {
    case LinhaArquivo::Erros:
        p.setPen(QPen(QColor(140, 20, 20), 0.8));
        p.setBrush(QColor(215, 40, 40));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(traco);
        p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
        p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
        break;
    case LinhaArquivo::Sucesso:
        p.setPen(QPen(QColor(20, 100, 30), 0.8));
        p.setBrush(QColor(45, 160, 60));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(traco);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.3), QPointF(7, 10.8), QPointF(11.5, 5.5)}));
        break;
    case LinhaArquivo::Preenchendo: {
        // A sheet with a pencil.
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 1.5, 9, 13));
        p.setPen(QPen(QColor(120, 120, 120), 0.8));
        // The ruled lines fall at y = 4.5, 6.7, 8.9 and 11.1. The next step, 13.3, fails y < 13,
        // so all four lines stay inside the sheet, which spans 1.5 to 14.5.
        for (double y = 4.5; y < 13; y += 2.2)
            p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
        p.setPen(QPen(QColor(160, 110, 0), 0.6));
        p.setBrush(QColor(250, 190, 30));
        QPainterPath lapis;
        lapis.moveTo(9, 13);
        lapis.lineTo(10, 10);
        lapis.lineTo(14.5, 5.5);
        lapis.lineTo(15.5, 6.5);
        lapis.lineTo(11, 11);
        lapis.closeSubpath();
        p.drawPath(lapis);
        break;
    }
    case LinhaArquivo::SemDados:
        p.setPen(QPen(QColor(110, 110, 110), 0.8));
        p.setBrush(QColor(215, 215, 215));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(QColor(110, 110, 110), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    case LinhaArquivo::Advertencia: {
        QPainterPath tri;
        tri.moveTo(8, 1);
        tri.lineTo(15.2, 14.5);
        tri.lineTo(0.8, 14.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), 0.8));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(tri);
        p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.8));
        p.drawPoint(QPointF(8, 12.3));
        break;
    }
    case LinhaArquivo::Indisponivel:
        // A grey circle, struck through: nothing was written.
        p.setPen(QPen(QColor(130, 130, 130), 1.4));
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        break;
    // Any other index leaves a fully transparent pixmap of the requested size.
    default:
        break;
    }
    return pm;
}

} // namespace

QIcon TDMImg::imagemStatus(int indice)
{
    static std::array<QIcon, kQuantidadeStatus> icones;
    // An out-of-range index gets a null icon and never touches the cache.
    if (indice < 0 || indice >= kQuantidadeStatus)
        return {};
    QIcon& i = icones[size_t(indice)];
    // A null icon marks a slot not built yet. The first call for an index draws it at 16, 24, 32
    // and 48 px, and QIcon picks the closest pixmap wherever the icon is used.
    if (i.isNull()) {
        for (int lado : {16, 24, 32, 48})
            i.addPixmap(desenhaStatus(indice, lado));
    }
    return i;
}

QString TDMImg::legendaStatus(int indice)
{
    switch (indice) {
    case LinhaArquivo::Erros: return QStringLiteral("Dados incorretos");
    case LinhaArquivo::Sucesso: return QStringLiteral("Com Sucesso");
    case LinhaArquivo::Preenchendo: return QStringLiteral("Sendo Preenchido");
    case LinhaArquivo::SemDados: return QStringLiteral("Nenhuma Informação");
    case LinhaArquivo::Advertencia: return QStringLiteral("Com Advertência");
    case LinhaArquivo::Indisponivel: return QStringLiteral("Não Disponível");
    // Indices outside the six states get an empty caption.
    default: return {};
    }
}

QPixmap TDMImg::emblema(int altura)
{
    // A sheet of a remittance file with the court's initials.
    QPixmap pm(altura, altura);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem uses a 48-unit grid. At altura 44, as in the top panel, s is about 0.917.
    const double s = altura / 48.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(20, 60, 110), 1.5));
    p.setBrush(QColor(235, 242, 250));
    QPainterPath folha;
    folha.moveTo(8, 3);
    folha.lineTo(32, 3);
    folha.lineTo(41, 12);
    folha.lineTo(41, 45);
    folha.lineTo(8, 45);
    folha.closeSubpath();
    p.drawPath(folha);
    // The page outline cuts the corner from (32,3) to (41,12). This polyline draws the two inner
    // edges of the folded corner.
    p.drawPolyline(QPolygonF({QPointF(32, 3), QPointF(32, 12), QPointF(41, 12)}));
    p.setPen(QPen(QColor(120, 150, 190), 1.2));
    // Lines fall at y = 18, 22.5, 27, 31.5, 36 and 40.5. The ones at 27, 31.5 and 36 are partly
    // covered by the green label, because the label is painted after them.
    for (double y = 18; y < 42; y += 4.5)
        p.drawLine(QPointF(13, y), QPointF(36, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 110, 60));
    p.drawRoundedRect(QRectF(2, 24, 30, 14), 3, 3);
    // The pixel size is in grid units, so the text scales with the shapes. The style hint lets Qt
    // fall back to another sans-serif font where Arial is missing.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 24, 30, 14), Qt::AlignCenter, QStringLiteral("CSV"));
    return pm;
}

} // namespace sicom
