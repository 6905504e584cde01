#include "cli/cli.h"

namespace sicom::cli {

int cmdDemo(const QStringList&)
{
    err() << "demo: ainda não disponível" << Qt::endl;
    return Failed;
}

} // namespace sicom::cli
