#pragma once
// The four kinds of remittance as data: their captions, command-line codes,
// subfolders, checklist items, generators and archive names, plus the fixed
// items of the month and LRF lists of the generation screen.

#include <QString>
#include <QStringList>

#include <vector>

namespace sicom {

// Index of a kind in the kind list of the generation screen.
enum TipoGeracao : int {
    InstrumentosPlanejamento = 0,
    InclusaoProgramas = 1,
    AcompanhamentoMensal = 2,
    BalanceteContabil = 3,
};

struct RemittanceKind {
    int indice = 0;
    // Caption in the kind list ("ACOMPANHAMENTO MENSAL").
    QString titulo;
    // Short code, used on the command line and as the first part of the
    // archive name ("AM").
    QString codigo;
    // Subfolder of the output folder, without separator ("ACOMP_MENS").
    QString subpasta;
    // Whether the month list and the LRF list take input for this kind.
    bool listaMesHabilitada = false;
    bool listaLrfHabilitada = false;
    // Whether a run of this kind needs a month (every kind but planning
    // instruments).
    bool exigeMes = false;
    // Whether the archive name carries organ and month.
    bool arquivoMensal = false;
    // Checklist items, in order: file number, file name, dash, description.
    // A generator finds its item by the first four characters.
    QStringList itens;
    // Generator names in call order, one per checklist item.
    QStringList geradores;
};

// The four kinds, indexed by TipoGeracao.
const std::vector<RemittanceKind>& tiposGeracao();
// The kind of an index; nullptr outside 0..3.
const RemittanceKind* tipoGeracao(int indice);
// The kind of a short code ("ip", "AM", "balancete"), compared without
// regard to case; nullptr for an unknown code.
const RemittanceKind* tipoPorCodigo(const QString& codigo);

// The archive name without extension. mun4 is the four-digit municipality
// code; codOrgao and mes are only used by the monthly kinds. In test mode the
// municipality and organ are the test ones (munTeste, orgaoTeste) and no "0"
// is put in front of the municipality:
//   AcompanhamentoMensal, 1338, 02, 03, 2016 -> "AM_01338_02_03_2016"
//   the same in test mode with F0043 and 01  -> "AM_F0043_01_03_2016"
// An index outside 0..3 gives an empty text.
QString nomeBaseArquivo(int tipo, const QString& mun4, const QString& codOrgao, const QString& mes,
                        const QString& ano, bool teste, const QString& munTeste,
                        const QString& orgaoTeste);

// ---- Checklist ----------------------------------------------------------------

// Items whose text ends with "(VETADO)", compared in capitals, are vetoed
// files: never written, shown disabled.
bool itemVetado(const QString& item);

struct EstadoItem {
    bool habilitado = true;
    bool marcado = false;
};

// The state "Marcar/Desmarcar Todos." gives an item: the box's state, except
// for vetoed items, which are disabled and unticked.
EstadoItem estadoMarcarTodos(const QString& item, bool marcarTodos);

// ---- Month and LRF lists ------------------------------------------------------

// "01 - JANEIRO" ... "12 - DEZEMBRO", then "13".
const QStringList& itensMes();
// `MesReferencia` of an index of the month list: its first two characters;
// empty outside the list.
QString mesReferenciaDoIndice(int indice);

// "1 - SEMESTRAL", "2 - NÃO SEMESTRAL".
const QStringList& itensLrf();
// `TipoLRF` of an index of the LRF list: 1 or 2; 0 outside the list.
int tipoLrfDoIndice(int indice);

} // namespace sicom
