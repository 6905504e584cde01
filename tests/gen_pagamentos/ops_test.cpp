// OPS: payment orders with the commitments, documents and withholdings of
// each one.

#include "pagamentos_dados.h"
#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

TEST(AcompMensOPS, OrdersOfTheMonthWithTheirDetailsDocumentsAndWithholdings)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::inserePagamentos(c);

    struct Caso {
        int mes;
        std::vector<const char*> linhas;
        std::vector<test::EntradaEsperada> log;
    } casos[] = {
        {1,
         {
             // Order 7: one line 10 although its commitments are of two units;
             // the description is the first commitment's, cleaned.
             "10;02;02003;7;15012015;1500,00;MATERIAL DE EXPEDIENTE, CANETAS  E LAPIS;12345678909;",
             // Both sub-payments of 500,00 of commitment 100 count.
             "11;7;02003;7;15012015;1;100;05012015;1;10012015;100;1000,00;2;11222333000181; ; ;",
             "11;7;02005;7;15012015;1;101;06012015;1;12012015; ;500,00;1; ; ; ;",
             // By value; the account without court code goes by its number.
             "12;7;99; ;2;102;OUTROS;15012015;87,00;",
             "12;7;02;TED55;2;102; ;15012015;400,00;",
             "12;7;01;CH001;1001;100; ;15012015;977,50;",
             // The two INSS withholdings of 10,00 both count; like every
             // other line, each ends with the separator.
             "13;7;0001; ;20,00;",
             "13;7;0004; ;5,00;",
             "13;7;0015;PENSÃO, ALIMENTÍCIA;7,50;",
             "13;7;9999; ;3,00;",
             // Order 8: carried-over unprocessed expense, no paying officer on its date.
             "10;02;02003;8;28012015;300,00;PAGAMENTO DE RESTOS A PAGAR; ;",
             "11;8;02003;8;28012015;5;50;10122014;1;08012015;200;200,00;2;11222333000181;02;02003;",
             "11;8;02003;8;28012015;5;50;10122014;2;09012015;200;100,00;2;11222333000181;02;02003;",
             "12;8;03; ;1001;100; ;28012015;300,00;",
         },
         {
             // The log keeps the first 50 characters of the field text.
             {"FORNECEDOR: JOSE DA SILVA DO EMPENHO: 101 DE 06/01", "NÃO ESTÁ DEFINIDO COM CPF OU CNPJ.", 3},
             {"FONTE DE RECURSO DO EMPENHO : 101 DO FORNECEDOR: J", "NÃO INFORMADO.", 3},
             {"FONTE DE RECURSO DO EMPENHO : 101", "NÃO INFORMADO.", 3},
             {"CPF do Pagador da Despesa", "Não informado para o empenho: 50", 11},
             {"Nº DE DOCUMENTO DA OP: 8 DO EMPENHO: 50", "NÃO INFORMADO.", 14},
         }},
        // The annulment of order 7 is no payment; an empty month gives an empty file, without "99".
        {2, {}, {}},
        {3, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes);
        test::confereArquivo(test::geraArquivo(inst, QStringLiteral("OPS"), caso.mes), caso.linhas, caso.log);
    }
}

} // namespace
