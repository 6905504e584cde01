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
    // An extra-budget order of February (OPS never sends it; EXT does) and
    // its annulment two days later: AOP leaves the annulment out.
    for (const char* sql : {
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO, BALCO) "
             "VALUES (13, 1, 'S', '02', '01', '03', 1, '00', '21881010')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (9, 900, 13, '2015-02-02', 'EX', 80, 'F1')",
             "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9, 1, '2015-02-02', 80)",
             "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, PRODU, COMP) VALUES (40, 1, '2015-02-04', '2015-02-04', 80, NULL, 'S')",
             "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, PRODU, COMP) VALUES (41, 1, '2015-02-06', '2015-02-06', -80, NULL, 'S')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VAPAG) VALUES (9, 1, 1, '2015-02-04', 80)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA, DTPAG, VAPAG) VALUES (9, 2, 1, 1, '2015-02-06', -80)",
             "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (40, 9, 1)",
             "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (41, 9, 2)",
         })
        c.execute(QString::fromLatin1(sql));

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
             // Nothing of the extra-budget order 40 nor of its annulment 41.
         }},
        {3, {"99;"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes);
        test::confereArquivo(test::geraArquivo(inst, QStringLiteral("AOP"), caso.mes), caso.linhas);
    }
}

} // namespace
