#pragma once
// The image module: the pictures every screen shares, drawn by the program
// itself so that they look the same on any platform or theme.

#include "engine/motor.h"

#include <QIcon>
#include <QPixmap>

namespace sicom {

class TDMImg {
public:
    // The state images of the file list, by LinhaArquivo::Imagem: 0 errors,
    // 1 success, 2 being written, 3 no data, 4 warnings, 5 not available
    // (a file whose generator is not built yet).
    static QIcon imagemStatus(int indice);
    // Their captions in the legend, in the same order; the legend shows the
    // first five (a row that is not available says so in its status).
    static QString legendaStatus(int indice);
    static constexpr int kQuantidadeStatus = 6;
    static constexpr int kQuantidadeLegenda = 5;

    // The emblem of the top panel.
    static QPixmap emblema(int altura);
};

} // namespace sicom
