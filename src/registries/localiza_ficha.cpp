/*
 * Offers a dialog that finds expense records (DESDIS) and shows them in a GradeRegistros. pesquisa
 * appends a WHERE clause to kSql, built from the filled number boxes ANDed with the checked kinds
 * ORed together. It binds the year's start and the next year's start first, for the commitments
 * subquery, and then one number per filled box. confirma accepts only when a row is current, and
 * escolhida reads that row's FICHA. The four boxes and the grid share one event filter that turns
 * Enter into a search or a confirmation, depending on where it is pressed.
 */
#include "registries/localiza_ficha.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "registries/cadastro.h"
#include "registries/cadastro_grade.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

namespace {

// The balance of a record has no column of its own: the allocation less the
// net commitments of the year (annulments are negative), read with the rows.
const char* const kSql =
    "SELECT DESDIS.FICHA, DESDIS.EMPRESA, "
    "       CASE WHEN DESDIS.EXTRA = 'S' THEN COALESCE(EXTRA.DESCRICAO, EXTRA.NOME, DESDIS.NOME) "
    "            ELSE TABUNIDADE.NOME END AS LOCAL, "
    "       DESDIS.CFPRO, DESDIS.CATEC, TABCATEC.NOME AS NOME_CATEC, TABPROJATIV.NOME AS ACAO, "
    "       TABPROGRAMA.NOME AS PROGRAMA, DESDIS.FONGRUPO || DESDIS.FONCODIGO AS FONTE, "
    "       CAST(COALESCE(DESDIS.DOTAC, 0) - COALESCE(EMP.VALOR, 0) AS NUMERIC(15,2)) AS SALDO, "
    "       CAST(COALESCE(DESDIS.DOTAC, 0) - COALESCE(EMP.VALOR, 0) AS NUMERIC(15,2)) AS SALDO_RESERVA, "
    "       CASE WHEN DESDIS.EXTRA = 'S' THEN 'EXTRA-ORÇAMENTARIA' "
    "            WHEN DESDIS.CREDITO = 'ES' THEN 'ESPECIAL' "
    "            WHEN DESDIS.CREDITO = 'EX' THEN 'EXTRA-ORDINÁRIA' "
    "            ELSE 'ORÇAMENTARIA' END AS TIPO_CREDITO, "
    "       DESDIS.FICHA_EXTRA, DESDIS.FUNDO "
    "  FROM DESDIS "
    "  LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
    "  LEFT JOIN EXTRA ON EXTRA.EXTRA = DESDIS.FICHA_EXTRA "
    "  LEFT JOIN TABCATEC ON TABCATEC.CATEC = DESDIS.CATEC "
    "  LEFT JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = DESDIS.PROJATIV "
    "  LEFT JOIN TABPROGRAMA ON TABPROGRAMA.PROGRAMA = DESDIS.PROGRAMA "
    "  LEFT JOIN (SELECT FICHA, SUM(VADEM) AS VALOR FROM DESPES WHERE DATAE >= ? AND DATAE < ? GROUP BY FICHA) EMP "
    "         ON EMP.FICHA = DESDIS.FICHA ";

// The validator takes at most nine digits, so the value later read with toLongLong cannot
// overflow. An empty box is allowed and means no filter.
QLineEdit* caixaNumerica(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    e->setMaximumWidth(110);
    return e;
}

QCheckBox* tipo(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

TFrmLocalizaFicha::TFrmLocalizaFicha(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmLocalizaFicha"));
    setWindowTitle(QStringLiteral("Localizar..."));
    QLabel* titulo = criaTitulo(QStringLiteral("   LOCALIZA FICHA DA DESPESA"), this);
    auto* dica = new QLabel(QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO BOTÃO <PESQUISAR>"), this);
    dica->setObjectName(QStringLiteral("LbDica"));
    dica->setStyleSheet(QStringLiteral("color: #8a1c1c;"));

    EdFicha = caixaNumerica(QStringLiteral("EdFicha"), this);
    EdFichaExtra = caixaNumerica(QStringLiteral("EdFichaExtra"), this);
    EdEmpresa = caixaNumerica(QStringLiteral("EdEmpresa"), this);
    EdFundo = caixaNumerica(QStringLiteral("EdFundo"), this);
    CkOrcamentaria = tipo(QStringLiteral("CkOrcamentaria"), QStringLiteral("Orçamentária"), this);
    CkEspecial = tipo(QStringLiteral("CkEspecial"), QStringLiteral("Especial"), this);
    CkRestos = tipo(QStringLiteral("CkRestos"), QStringLiteral("Restos à Pagar"), this);
    CkOutras = tipo(QStringLiteral("CkOutras"), QStringLiteral("Outras Extras"), this);
    // Only the budget kind starts checked, so a first search lists only budget records.
    CkOrcamentaria->setChecked(true);

    auto* filtros = new QGridLayout;
    const std::pair<const char*, QLineEdit*> caixas[] = {
        {"Ficha:", EdFicha}, {"Ficha Extra:", EdFichaExtra}, {"Entidade:", EdEmpresa}, {"Fundo:", EdFundo}};
    int coluna = 0;
    // Each label goes in an even grid column, with its box just to its right. After four pairs
    // `coluna` is 8, so BtnPesquisar lands in column 8 and column 9 takes the stretch.
    for (const auto& [rotulo, caixa] : caixas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(caixa);
        filtros->addWidget(l, 0, coluna);
        filtros->addWidget(caixa, 0, coluna + 1);
        // Lets Enter in a filter box start a search (see eventFilter).
        caixa->installEventFilter(this);
        coluna += 2;
    }
    auto* tipos = new QHBoxLayout;
    for (QCheckBox* c : {CkOrcamentaria, CkEspecial, CkRestos, CkOutras})
        tipos->addWidget(c);
    tipos->addStretch();

    // Columns are named by the aliases in kSql's select list. Their order on screen is set here,
    // not by the query.
    grade_ = new GradeRegistros(QStringLiteral("GridFichas"),
                                {{QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                                 {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                 {QStringLiteral("LOCAL"), QStringLiteral("Local")},
                                 {QStringLiteral("CFPRO"), QStringLiteral("Funcional")},
                                 {QStringLiteral("CATEC"), QStringLiteral("Categoria")},
                                 {QStringLiteral("SALDO"), QStringLiteral("Saldo")},
                                 {QStringLiteral("SALDO_RESERVA"), QStringLiteral("Saldo c/ Reserva")},
                                 {QStringLiteral("TIPO_CREDITO"), QStringLiteral("Crédito")},
                                 {QStringLiteral("NOME_CATEC"), QStringLiteral("Descrição da Categoria")},
                                 {QStringLiteral("FONTE"), QStringLiteral("Fonte")},
                                 {QStringLiteral("ACAO"), QStringLiteral("Ação")},
                                 {QStringLiteral("PROGRAMA"), QStringLiteral("Programa")},
                                 {QStringLiteral("FICHA_EXTRA"), QStringLiteral("Ficha Extra")},
                                 {QStringLiteral("FUNDO"), QStringLiteral("Fundo")}},
                                this);
    // Enter on the grid confirms; a double click does the same through duploClique.
    grade_->grade()->installEventFilter(this);
    connect(grade_, &GradeRegistros::duploClique, this, &TFrmLocalizaFicha::confirma);

    BtnPesquisar = criaBotao(QStringLiteral("BtnPesquisar"), QStringLiteral("Pesquisar"), this);
    BtnConfirmar = criaBotao(QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), this);
    BtnCancelar = criaBotao(QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), this);
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmLocalizaFicha::pesquisa);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmLocalizaFicha::confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    filtros->addWidget(BtnPesquisar, 0, coluna);
    filtros->setColumnStretch(coluna + 1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(dica);
    layout->addLayout(filtros);
    layout->addLayout(tipos);
    layout->addWidget(grade_->grade(), 1);
    layout->addLayout(botoes);
    LembraTamanho(this, QSize(1180, 600));
}

bool TFrmLocalizaFicha::pesquisa()
{
    // The year defaults to the current one. A positive MEXER replaces it. Example: MEXER "2023"
    // gives a range from 2023-01-01 inclusive to 2024-01-01 exclusive.
    QDate inicio(QDate::currentDate().year(), 1, 1);
    db::Params params;
    QStringList condicoes;
    // Each filter box is a bound number; the boxes take only digits.
    const std::pair<QLineEdit*, const char*> filtros[] = {
        {EdFicha, "DESDIS.FICHA=?"}, {EdFichaExtra, "DESDIS.FICHA_EXTRA=?"}, {EdEmpresa, "DESDIS.EMPRESA=?"}, {EdFundo, "DESDIS.FUNDO=?"}};
    try {
        // A MEXER that is not a number converts to 0, which keeps the current year.
        const int ano = dm_.CdsCliente().MEXER.trimmed().toInt();
        if (ano > 0)
            inicio = QDate(ano, 1, 1);
        // The two `?` of the commitments subquery come before any `?` of the WHERE clause, so the
        // dates must be the first two parameters.
        params = {inicio, inicio.addYears(1)};
        // Each filled box adds its condition and its value in the same order. Example: Ficha "12"
        // and Fundo "3" give `DESDIS.FICHA=? AND DESDIS.FUNDO=?` with parameters [start, end, 12,
        // 3].
        for (const auto& [caixa, condicao] : filtros) {
            const QString t = caixa->text().trimmed();
            if (t.isEmpty())
                continue;
            condicoes << QString::fromLatin1(condicao);
            params.push_back(t.toLongLong());
        }
        // The checked kinds are ORed inside one parenthesis, which is ANDed with the box
        // conditions. With no kind checked, the kind does not limit the rows.
        QStringList tipos;
        if (CkOrcamentaria->isChecked())
            tipos << QStringLiteral("DESDIS.EXTRA='N' AND (DESDIS.CREDITO = 'OR' OR DESDIS.CREDITO IS NULL) ");
        if (CkEspecial->isChecked())
            tipos << QStringLiteral("(DESDIS.EXTRA='N' AND DESDIS.DOTAC=0 AND DESDIS.CREDITO='ES')");
        if (CkRestos->isChecked())
            tipos << QStringLiteral("(DESDIS.BALCO LIKE '3211%' AND DESDIS.EXTRA='S' )");
        if (CkOutras->isChecked())
            tipos << QStringLiteral("(DESDIS.BALCO NOT LIKE '3211%' AND DESDIS.EXTRA='S' )");
        if (!tipos.isEmpty())
            condicoes << QStringLiteral("  (") + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        QString sql = QString::fromUtf8(kSql);
        // With nothing filled and nothing checked, the query runs with no WHERE and lists every
        // record.
        if (!condicoes.isEmpty())
            sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY DESDIS.CODLO,DESDIS.CFPRO,DESDIS.CATEC");
        // Any exception from loading the grid lands in the catch below, as does one from reading
        // the client record.
        grade_->carrega(dm_.Conexao(), sql, params);
    } catch (const std::exception& e) {
        // The error box is parented to the dialog, and the caller gets false.
        mostraErro(this, dm_, e);
        return false;
    }
    return true;
}

std::optional<qint64> TFrmLocalizaFicha::escolhida() const
{
    // A negative value means there is no current row.
    const int linha = grade_->linhaAtual();
    if (linha < 0)
        return std::nullopt;
    // A FICHA text that is not a number gives 0. An optional holding 0 still counts as a choice in
    // confirma.
    return grade_->texto(linha, QStringLiteral("FICHA")).toLongLong();
}

void TFrmLocalizaFicha::confirma()
{
    if (escolhida())
        accept();
}

bool TFrmLocalizaFicha::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true keeps Enter from reaching QDialog, which would otherwise press a default
        // button or close the dialog. The filter is installed only on the four boxes and the grid,
        // so any other target here is a box.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (alvo == grade_->grade())
                confirma();
            else
                pesquisa();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

} // namespace sicom
