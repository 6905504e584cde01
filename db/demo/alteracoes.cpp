// The prefeitura's budget changes of the quarter: the decrees, the laws that
// authorise them and their movements on the expense records.
//
// Every month has decrees of the usual kinds: supplementary credits by
// annulment of other allocations, by the surplus of 2014, by an excess of
// collection and by a credit operation, a transposition and a reallocation
// authorised by the guidelines law, the special credit that opens the
// ambulance's record (with a decree that raises it together with an
// ordinary record), one of another origin, one that only lowers, and one
// whose law was never typed in. escala x 5 more a month move allocations
// between records.

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <map>

namespace sicom::demo {

namespace {

using db::Params;
using detail::nextBusinessDay;

struct Law { const char* numero; QDate data; };

struct Decree {
    QString numero;
    QDate data;
    const Law* lei = nullptr;
    QString historico;
};

struct Movement { int decree = 0, ficha = 0, ie = 0; std::int64_t valor = 0; };

QString reais(std::int64_t centavos)
{
    QString inteiro = QString::number(centavos / 100);
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return QStringLiteral("R$ %1,%2").arg(inteiro).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

class Changes {
public:
    Changes(const Model& m, int especial, int escala) : y_(m.ano), especial_(especial), escala_(escala), rng_(20150406u)
    {
        laws_[0] = {"1925", QDate(y_ - 1, 12, 10)};   // the budget law: supplementary credits up to 20%
        laws_[1] = {"1911", QDate(y_ - 1, 6, 30)};    // the guidelines law: transpositions and reallocations
        laws_[2] = {"1940", QDate(y_, 2, 5)};         // the special credit for the ambulance
        laws_[3] = {"1946", QDate(y_, 3, 3)};         // the loan for the paving works
        for (const Ficha& f : m.fichas)
            if (f.empresa == 1 && f.extra == QLatin1String("N") && f.valor > 0) {
                budget_.push_back(&f);
                balance_[f.ficha] = f.valor;
            }
    }

    void build()
    {
        const Law& loa = laws_[0];
        const Law& ldo = laws_[1];
        const Law& especial = laws_[2];
        const Law& operacao = laws_[3];
        const int material = ficha("02.04", "30", 101), servicos = ficha("02.02", "39", 100);
        const int obras = ficha("02.06", "51", 100), saude = ficha("02.05", "30", 102);
        const int convenio = ficha("02.06", "51", 124), saudeServicos = ficha("02.05", "39", 148);
        const int diarias = ficha("02.01", "14", 100), consumo = ficha("02.01", "30", 100);
        const int assistencia = ficha("02.07", "43", 100), agricultura = ficha("02.08", "30", 100);
        const int equipamentos = ficha("02.02", "52", 100), fazenda = ficha("02.03", "39", 100);

        // January.
        int d = decree(1, 9, &loa, "ABRE CRÉDITO SUPLEMENTAR NO ORÇAMENTO VIGENTE NO VALOR DE %1; "
                                   "ART. 2º - O CRÉDITO SERÁ COBERTO COM A ANULAÇÃO PARCIAL DE DOTAÇÃO.\r\n"
                                   "ART. 3º - ESTE DECRETO ENTRA EM VIGOR NA DATA DE SUA PUBLICAÇÃO.");
        transfer(d, 1, {material}, {servicos}, 4500000);
        d = decree(1, 20, &loa, "ABRE CRÉDITO SUPLEMENTAR DE %1 À CONTA DO SUPERÁVIT FINANCEIRO APURADO NO BALANÇO DE 2014");
        raise(d, 3, obras, 12000000);
        raise(d, 3, saude, 3500000);
        d = decree(1, 28, &ldo, "TRANSPÕE DOTAÇÕES NO VALOR DE %1 ENTRE PROGRAMAS DE TRABALHO DA SECRETARIA DE ADMINISTRAÇÃO");
        transfer(d, 9, {consumo}, {diarias}, 800000);

        // February.
        d = decree(2, 6, &especial, "ABRE CRÉDITO ESPECIAL DE %1 PARA AQUISIÇÃO DE AMBULÂNCIA, À CONTA DO EXCESSO DE "
                                     "ARRECADAÇÃO DAS TRANSFERÊNCIAS DO SUS PARA INVESTIMENTOS");
        raise(d, 2, especial_, 18000000);
        d = decree(2, 13, &loa, "ABRE CRÉDITO SUPLEMENTAR DE %1 POR EXCESSO DE ARRECADAÇÃO DO CONVÊNIO 1.234/2014");
        raise(d, 2, convenio, 35000000);
        d = decree(2, 23, &especial, "REFORÇA O CRÉDITO ESPECIAL DA AMBULÂNCIA E SUPLEMENTA OS SERVIÇOS DE SAÚDE; TOTAL DE %1");
        transfer(d, 1, {saudeServicos, especial_}, {saude}, 3000000);
        d = decree(2, 26, nullptr, "ABRE CRÉDITO SUPLEMENTAR DE %1 PARA A ASSISTÊNCIA SOCIAL");
        transfer(d, 1, {assistencia}, {agricultura}, 1200000);

        // March.
        d = decree(3, 5, &operacao, "ABRE CRÉDITO SUPLEMENTAR DE %1 COM RECURSOS DE OPERAÇÃO DE CRÉDITO - PAVIMENTAÇÃO");
        raise(d, 4, obras, 50000000);
        d = decree(3, 12, &ldo, "REMANEJA DOTAÇÕES NO VALOR DE %1 ENTRE ÓRGÃOS DA ADMINISTRAÇÃO");
        transfer(d, 8, {equipamentos}, {fazenda}, 2000000);
        d = decree(3, 19, &loa, "ANULA DOTAÇÕES NO VALOR DE %1 PARA LIMITAÇÃO DE EMPENHO");
        raise(d, 1, agricultura, -std::min<std::int64_t>(900000, balance_[agricultura] / 2 / 100 * 100));
        d = decree(3, 26, &loa, "ABRE CRÉDITO SUPLEMENTAR DE %1 À CONTA DA RESERVA DE CONTINGÊNCIA");
        raise(d, 5, fazenda, 1000000);

        // The everyday ones: allocations moved between records.
        for (int month = 1; month <= 3; ++month)
            for (int k = 0; k < 5 * escala_; ++k) {
                d = decree(month, int(rng_.between(2, 27)), &loa,
                           "ABRE CRÉDITO SUPLEMENTAR DE %1 POR ANULAÇÃO PARCIAL DE DOTAÇÕES DA MESMA SECRETARIA");
                std::vector<int> up, down;
                const std::int64_t n = rng_.between(2, 8);
                for (std::int64_t i = 0; i < n; ++i) {
                    const int f = rng_.pick(budget_)->ficha;
                    std::vector<int>& side = i % 2 ? down : up;
                    if (std::find(up.begin(), up.end(), f) == up.end() && std::find(down.begin(), down.end(), f) == down.end())
                        side.push_back(f);
                }
                if (up.empty() || down.empty())
                    continue;
                transfer(d, 1, up, down, rng_.amount(500, 60000) / 100 * 100 * std::int64_t(up.size()));
            }
        number();
    }

    void write(Writer& w) const
    {
        w.insert(QStringLiteral("CADDECRETO"), cols("DECRETO,DTLAN,LEI,DTLEI,HISTORICO"), decrees_, [&](const Decree& d) -> Params {
            return {d.numero, d.data, d.lei ? db::Param(d.lei->numero) : db::Param(), d.lei ? db::Param(d.lei->data) : db::Param(),
                    d.historico.arg(reais(raised(d)))};
        });
        int codigo = 0;
        std::vector<Movement> ordered = movements_;
        std::stable_sort(ordered.begin(), ordered.end(), [&](const Movement& a, const Movement& b) {
            return decrees_[std::size_t(a.decree)].data < decrees_[std::size_t(b.decree)].data;
        });
        w.insert(QStringLiteral("DESALD"), cols("CODIGO,DECRETO,FICHA,DTLAN,VALOR,IE"), ordered, [&](const Movement& mv) -> Params {
            const Decree& d = decrees_[std::size_t(mv.decree)];
            return {++codigo, d.numero, mv.ficha, d.data, money(mv.valor), mv.ie};
        });
    }

private:
    int y_, especial_, escala_;
    Rng rng_;
    Law laws_[4];
    std::vector<const Ficha*> budget_;
    std::map<int, std::int64_t> balance_;   // allocation of each record after the decrees so far
    std::vector<Decree> decrees_;
    std::vector<Movement> movements_;

    // The prefeitura's budget record of a unit ("02.04"), element and source.
    int ficha(const char* unidade, const char* elemento, int fonte) const
    {
        for (const Ficha* f : budget_)
            if (f->orgao + QLatin1Char('.') + f->unidade == QLatin1String(unidade) && f->elemento == QLatin1String(elemento) &&
                f->fonGrupo * 100 + f->fonCodigo.toInt() == fonte)
                return f->ficha;
        return budget_.front()->ficha;
    }

    int decree(int month, int day, const Law* lei, const char* historico)
    {
        Decree d;
        d.data = nextBusinessDay(QDate(y_, month, day));
        if (d.data.month() != month)
            d.data = detail::lastBusinessDay(y_, month);
        d.lei = lei;
        d.historico = QString::fromUtf8(historico);
        decrees_.push_back(d);
        return int(decrees_.size()) - 1;
    }

    void raise(int decree, int ie, int ficha, std::int64_t valor)
    {
        movements_.push_back({decree, ficha, ie, valor});
        balance_[ficha] += valor;
    }

    // Raises the records `up` by `valor` in all, lowering `down` by as much;
    // no record gives more than half of what it has left.
    void transfer(int decree, int ie, const std::vector<int>& up, const std::vector<int>& down, std::int64_t valor)
    {
        for (int f : down)
            valor = std::min(valor, balance_[f] / 2 / 100 * 100 * std::int64_t(down.size()));
        if (valor <= 0)
            return;
        for (std::size_t i = 0; i < up.size(); ++i)
            raise(decree, ie, up[i], valor / std::int64_t(up.size()) + (i == 0 ? valor % std::int64_t(up.size()) : 0));
        for (std::size_t i = 0; i < down.size(); ++i)
            raise(decree, ie, down[i], -(valor / std::int64_t(down.size()) + (i == 0 ? valor % std::int64_t(down.size()) : 0)));
    }

    // What a decree opens: the sum of its raises, or of its lowerings when it only lowers.
    std::int64_t raised(const Decree& d) const
    {
        const auto i = int(&d - decrees_.data());
        std::int64_t up = 0, down = 0;
        for (const Movement& mv : movements_)
            if (mv.decree == i)
                (mv.valor > 0 ? up : down) += std::abs(mv.valor);
        return up ? up : down;
    }

    // Decrees are numbered in date order: "001/2015".
    void number()
    {
        std::vector<std::size_t> order(decrees_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return decrees_[a].data < decrees_[b].data; });
        for (std::size_t k = 0; k < order.size(); ++k)
            decrees_[order[k]].numero = QStringLiteral("%1/%2").arg(k + 1, 3, 10, QLatin1Char('0')).arg(y_);
    }
};

} // namespace

void writeBudgetChanges(Writer& w, const Model& m, int escala)
{
    // A budget allocation stands at the element's level: its sub-element is '00'.
    w.execute(QStringLiteral("UPDATE DESDIS SET DESDOBRO = '00' WHERE EXTRA = 'N' AND CATEGORIA IS NOT NULL AND DESDOBRO IS NULL"));
    int especial = 0;
    db::ResultSet rs = w.query(QStringLiteral("SELECT FICHA FROM DESDIS WHERE EMPRESA = 1 AND CREDITO = 'ES' ORDER BY FICHA"));
    if (rs.next())
        especial = int(rs[0].toInt());
    rs.close();
    Changes c(m, especial, escala);
    c.build();
    c.write(w);
}

} // namespace sicom::demo
