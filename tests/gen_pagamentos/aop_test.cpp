// AOP: annulments of payment orders and of paid commitments.

#include "pagamentos_dados.h"
#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

TEST(AcompMensAOP, AnnulmentsAgainstTheOrderThatPaid)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::inserePagamentos(c);

    struct Caso {
        int mes;
        std::vector<const char*> linhas;
    } casos[] = {
        {1, {"99;"}},
        {2,
         {
             // Order 20 annuls the sub-payment that orders 7 and 30 both cover:
             // the first order is named. The unit is made of the organ column.
             "10;2;02;02005;7;15012015;20;03022015; ;-500,00;",
             "11;2;1;101;06012015;1;12012015; ;-500,00;",
             // The paid commitment 50 is annulled; of its two liquidations the first is named.
             "10;4;02;01003;8;28012015;1;10022015; ;-300,00;",
             "11;4;1;50;10122014;1;08012015;200;-300,00;",
         }},
        {3, {"99;"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes);
        test::confereArquivo(test::geraArquivo(inst, QStringLiteral("AOP"), caso.mes), caso.linhas);
    }
}

} // namespace
