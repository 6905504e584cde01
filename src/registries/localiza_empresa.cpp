/*
 * Offers a dialog for choosing an accounting entity. The rows of TABEMPRESA go into a
 * TabelaConsulta, shown through a QSortFilterProxyModel, so clicking a header can reorder them.
 * carrega fills the table and picks the starting row. posiciona maps a source row to the row the
 * view shows, and escolhida maps the current view row back to the source. An event filter on the
 * grid gives Enter to the confirm path and turns a typed character into a jump by name. carrega
 * must run before the dialog is shown, or the grid is empty.
 */
#include "registries/localiza_empresa.h"

#include "app/utilitarios.h"
#include "data/basedados.h"
#include "format/helpers.h"
#include "registries/tabela_consulta.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

namespace {
// Column indexes into tabela_, in the order of the select list: EMPRESA first, then NOME.
constexpr int kColEmpresa = 0;
constexpr int kColNome = 1;
} // namespace

TFrmLocalizaEmpresa::TFrmLocalizaEmpresa(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmLocalizaEmpresa"));
    setWindowTitle(QStringLiteral("Contas (") + VersaoPrograma() + QStringLiteral(")"));

    LbTitulo = new QLabel(QStringLiteral("   PESQUISA DE ENTIDADES"), this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont ft = LbTitulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.25);
    LbTitulo->setFont(ft);

    tabela_ = new TabelaConsulta(this);
    ordem_ = new QSortFilterProxyModel(this);
    ordem_->setSourceModel(tabela_);
    // Sorting reads the value TabelaConsulta keeps under PapelValor, not the displayed text.
    ordem_->setSortRole(TabelaConsulta::PapelValor);
    ordem_->setSortCaseSensitivity(Qt::CaseInsensitive);

    GridEmpresas = criaGradeConsulta(QStringLiteral("GridEmpresas"), ordem_, this);
    GridEmpresas->horizontalHeader()->setSectionsClickable(true);
    // The rows come ordered by name: a first click on it turns the order.
    GridEmpresas->setProperty("colunaOrdenada", kColNome);
    GridEmpresas->installEventFilter(this);
    connect(GridEmpresas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { OrdenaGrade(GridEmpresas, coluna); });
    connect(GridEmpresas, &QTableView::doubleClicked, this, &TFrmLocalizaEmpresa::BtnConfirmaClick);

    BtnConfirma = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnCancela = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));
    // With autoDefault off, pressing Enter does not fire a button. The grid's event filter handles
    // Enter instead.
    BtnConfirma->setAutoDefault(false);
    BtnCancela->setAutoDefault(false);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmLocalizaEmpresa::BtnConfirmaClick);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addWidget(GridEmpresas, 1);
    layout->addLayout(botoes);
    LembraTamanho(this, QSize(620, 440));
}

bool TFrmLocalizaEmpresa::carrega(const QString& atual)
{
    // Holds a source row of tabela_; -1 means no row has been chosen yet.
    int alvo = -1;
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("select A.EMPRESA, A.NOME from TABEMPRESA A order by A.NOME"));
        tabela_->carrega(rs);
        tabela_->defineTitulos({QStringLiteral("Código"), QStringLiteral("Nome")});
        // Stops at the first match. A blank `atual` matches nothing. Example: `atual` " 7 " is
        // trimmed to "7" and matches the row whose EMPRESA text is exactly "7".
        for (int i = 0; i < tabela_->rowCount() && alvo < 0; ++i)
            if (!atual.trimmed().isEmpty() && tabela_->texto(i, kColEmpresa) == atual.trimmed())
                alvo = i;
        if (alvo < 0) {
            // The entity of the client record: the one with the client's CNPJ.
            const QString cnpj = SoNumeros(dm_.CdsCliente().CGC);
            if (!cnpj.isEmpty()) {
                // A second, unordered query takes the first entity whose CGC matches. That
                // entity's EMPRESA is then looked for in the rows already loaded.
                db::ResultSet e = dm_.Conexao().query(QStringLiteral("select EMPRESA, CGC from TABEMPRESA"));
                QString empresa;
                while (empresa.isEmpty() && e.next())
                    if (SoNumeros(e["CGC"].toText()) == cnpj)
                        empresa = e["EMPRESA"].toText().trimmed();
                for (int i = 0; i < tabela_->rowCount() && alvo < 0; ++i)
                    if (!empresa.isEmpty() && tabela_->texto(i, kColEmpresa) == empresa)
                        alvo = i;
            }
        }
    } catch (const std::exception& e) {
        // On failure the grid is neither sized nor positioned, and the caller gets false.
        mostraErro(parentWidget(), dm_, e);
        return false;
    }
    GridEmpresas->resizeColumnToContents(kColEmpresa);
    // With neither match, the first row is used. posiciona does nothing when there are no rows.
    posiciona(alvo >= 0 ? alvo : 0);
    return true;
}

void TFrmLocalizaEmpresa::posiciona(int linhaOrigem)
{
    if (tabela_->rowCount() == 0)
        return;
    // tabela_ rows are in query order, but the view shows the proxy's order, so the source row
    // must be mapped first. The name cell becomes current.
    const QModelIndex i = ordem_->mapFromSource(tabela_->index(linhaOrigem, kColNome));
    GridEmpresas->setCurrentIndex(i);
    GridEmpresas->scrollTo(i);
}

std::optional<EntidadeEscolhida> TFrmLocalizaEmpresa::escolhida() const
{
    const QModelIndex atual = GridEmpresas->currentIndex();
    if (!atual.isValid())
        return std::nullopt;
    // Maps back to the source, because a header click may have reordered the rows in view.
    const int linha = ordem_->mapToSource(atual).row();
    return EntidadeEscolhida{tabela_->texto(linha, kColEmpresa), tabela_->texto(linha, kColNome)};
}

void TFrmLocalizaEmpresa::BtnConfirmaClick()
{
    // With no current row, the dialog simply stays open.
    if (escolhida())
        accept();
}

void TFrmLocalizaEmpresa::vaiParaInicial(QChar c)
{
    // Walks proxy rows, so the jump follows the order on screen. If no name matches, the current
    // row is kept.
    for (int r = 0; r < ordem_->rowCount(); ++r) {
        const QString nome = ordem_->index(r, kColNome).data().toString();
        if (nome.startsWith(c, Qt::CaseInsensitive)) {
            GridEmpresas->setCurrentIndex(ordem_->index(r, kColNome));
            GridEmpresas->scrollTo(ordem_->index(r, kColNome));
            return;
        }
    }
}

bool TFrmLocalizaEmpresa::eventFilter(QObject* alvo, QEvent* evento)
{
    // Only key presses on the grid are handled here. Every other event goes to QDialog.
    if (alvo == GridEmpresas && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            BtnConfirmaClick();
            return true;
        }
        // One character goes to the first name that begins with it; the
        // characters are not accumulated.
        const QString t = k->text();
        // Example: typing "s" moves to the first name beginning with "S" or "s". Spaces and Ctrl
        // or Alt combinations are left to the base class.
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            vaiParaInicial(t.at(0));
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

} // namespace sicom
