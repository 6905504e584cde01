/*
 * Fills DESCON and ORDCAI from brace-initialised rows, one parameterised INSERT per row, so the
 * CTB and CAIXA fixtures read as tables. Each Conta maps column for column onto DESCON, except
 * fonte, which is split into the two source columns. Each Lancamento's trailing keys and cheque
 * number default to zero or null, so a plain ledger line needs only number, account, date, debit
 * and credit. The helpers turn those defaults into NULL parameters and ISO date texts into QDate
 * values.
 */
#pragma once
// Rows of the treasury tables for the CTB and CAIXA tests: accounts and
// ledger lines, as tables of values.

#include "data/fb.h"

#include <QDate>

#include <initializer_list>

namespace sicom::test {

// A DESCON row; a null text is NULL.
struct Conta {
    int conta, empresa;
    const char* balco;
    const char* codigoTce;
    const char* nome;
    const char* banco;
    const char* agencia;
    const char* dvAgencia;
    const char* numero;
    const char* dvNumero;
    const char* tipoAplicacao;
    int fonte;              // 118 is group 1, code '18'
    const char* abertura;   // YYYY-MM-DD
};

// An ORDCAI row; 0 or a null text is NULL.
struct Lancamento {
    int nlanc, conta;
    const char* data;
    const char* debit;
    const char* credi;
    // Zero stands for no key: numeroOuNulo sends 0 as NULL, so a real key of 0 cannot be stored
    // this way.
    int ordcre = 0, ntransf = 0, ordpg = 0;
    const char* cheqn = nullptr;
};

inline db::Param textoOuNulo(const char* t) { return t ? db::Param(t) : db::Param(); }
inline db::Param numeroOuNulo(int n) { return n ? db::Param(n) : db::Param(); }
// An ISO text such as "2015-01-22" becomes that date; a malformed one gives an invalid QDate.
inline QDate diaIso(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// FONGRUPO is fonte / 100 and FONCODIGO is fonte % 100 padded to two digits, so 101 becomes group
// 1, code "01".
inline void insereContas(db::Connection& c, std::initializer_list<Conta> contas)
{
    for (const Conta& a : contas)
        c.execute(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, NOME_COMPLETO, BANCO, AGENCIA_XML, "
                                 "DVAGENCIA_XML, CONTA_XML, DV_CONTA_XML, TIPOAPLICMG, FONGRUPO, FONCODIGO, DTLAN) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.conta, a.empresa, a.balco, textoOuNulo(a.codigoTce), a.nome, textoOuNulo(a.banco), textoOuNulo(a.agencia),
                   textoOuNulo(a.dvAgencia), textoOuNulo(a.numero), textoOuNulo(a.dvNumero), textoOuNulo(a.tipoAplicacao), a.fonte / 100,
                   QStringLiteral("%1").arg(a.fonte % 100, 2, 10, QLatin1Char('0')), diaIso(a.abertura)});
}

inline void insereLancamentos(db::Connection& c, std::initializer_list<Lancamento> linhas)
{
    for (const Lancamento& l : linhas)
        c.execute(QStringLiteral("INSERT INTO ORDCAI (NLANC, CONTA, DTLAN, DEBIT, CREDI, ORDCRE, NTRANSF, ORDPG, CHEQN) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {l.nlanc, l.conta, diaIso(l.data), l.debit, l.credi, numeroOuNulo(l.ordcre), numeroOuNulo(l.ntransf), numeroOuNulo(l.ordpg),
                   textoOuNulo(l.cheqn)});
}

} // namespace sicom::test
