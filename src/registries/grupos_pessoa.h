#pragma once
// The six groups of person fields of an entity (TABEMPRESA): the pages of
// the entities registry and the source of the responsible persons copied on
// first use. The columns of a group are named after its suffix ("NOME_" +
// sufixo, "CPF_" + sufixo, ...), the term of office after its term word
// ("INIMANDATO_" + termo, "FIMMANDATO_" + termo).

#include <QString>

#include <array>

namespace sicom {

struct GrupoPessoa {
    const char* pagina;       // page of the entities registry
    const char* sufixo;       // "CONT" gives NOME_CONT, CPF_CONT, ...
    const char* termo;        // "CONTADOR" gives INIMANDATO_CONTADOR, FIMMANDATO_CONTADOR
    const char* tipoRelat;    // kind of the responsible person copied from it
    const char* colunaCargo;  // post of the responsible person copied from it
    bool cidadeUf;            // has CIDADE_ and UF_
    bool filiacao;            // has FILIACAO_
    bool cargoNaPagina;       // the page shows CARGO_ + sufixo
    const char* mensagemCpf;  // message of an invalid CPF; nullptr: not checked
    int ordemCopia;           // order in which the groups are copied
};

inline constexpr std::array<GrupoPessoa, 6> kGruposPessoa = {{
    {"Gestor do Orgão", "GESTOR", "GESTOR", "GESTOR", "CARGO_GESTOR", true, false, false, nullptr, 5},
    {"Dados Autoridade", "AUTORID", "AUTORIDADE", "AUTORIDADE", "CARGO_AUTORID", true, true, true,
     "Campo CPF DA AUTORIDADE Inválido!", 4},
    {"Dados Contador", "CONT", "CONTADOR", "CONTADOR", "CARGO_CONTADOR", false, true, false,
     "Campo CPF DO CONTADOR Inválido!", 0},
    {"Dados Tesoureiro", "TESOU", "TESOUREIRO", "TESOUREIRO", "CARGO_TESOU", false, true, true,
     "Campo CPF DO TESOUREIRO Inválido!", 1},
    {"Autorizador de Despesa", "ORDENA", "ORDENADOR", "ORDENADOR", "CARGO_ORDENA", false, true, true,
     "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!", 2},
    {"Secretário de Finanças", "FINAN", "FINANCAS", "FINANÇAS", "CARGO_FINAN", false, true, true,
     "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!", 3},
}};

// The column of a group's field: coluna("NOME_", g) is "NOME_CONT".
inline QString colunaDoGrupo(const char* prefixo, const GrupoPessoa& g)
{
    return QString::fromLatin1(prefixo) + QString::fromLatin1(g.sufixo);
}

} // namespace sicom
