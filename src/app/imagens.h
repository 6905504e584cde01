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
    // 1 success, 2 being written, 3 no data, 4 warnings.
    static QIcon imagemStatus(int indice);
    // Their captions in the legend, in the same order.
    static QString legendaStatus(int indice);
    static constexpr int kQuantidadeStatus = 5;

    // The emblem of the top panel.
    static QPixmap emblema(int altura);
};

} // namespace sicom
