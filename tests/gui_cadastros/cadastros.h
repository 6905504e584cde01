#pragma once
// What the registry screen tests share: a test installation, the data module,
// the recorder of the dialogs, and typing into a box the way a user does.

#include "data/basedados.h"
#include "registries/cadastro_grade.h"
#include "registries/tela_grade.h"
#include "support/gui/gui.h"
#include "support/support.h"

#include <QApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace sicom::test {

class TelaCadastro : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<Instalacao>(tmp.path());
        banco = std::make_unique<db::Connection>(inst->conecta());
    }
    void TearDown() override
    {
        delete tela;
        dm.reset();
    }

    // The data module of the screens, once the fixture rows are in.
    TDM& modulo()
    {
        if (!dm)
            dm = std::make_unique<TDM>(inst->ctx);
        return *dm;
    }

    // Shows the screen as the active window: leaving a box needs the focus.
    template <class T> T* mostra(T* w)
    {
        tela = w;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // One value of the database, as text ("" for NULL).
    QString valor(const QString& sql, const db::Params& params = {})
    {
        db::ResultSet rs = banco->query(sql, params);
        return rs.next() ? rs[0].toText().trimmed() : QStringLiteral("<nenhuma linha>");
    }

    void executa(const char* sql) { banco->execute(QString::fromUtf8(sql)); }

    TempDir tmp;
    std::unique_ptr<Instalacao> inst;
    std::unique_ptr<db::Connection> banco;
    std::unique_ptr<TDM> dm;
    DialogosDeTeste dlg;
    QWidget* tela = nullptr;
};

// Empties the box and types the text into it, with the focus on it.
inline void digita(QWidget* caixa, const QString& texto)
{
    caixa->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
    }
    QTest::keyClicks(caixa, texto);
}

// Leaves the box with Enter, as the user moves on.
inline void sai(QWidget* caixa)
{
    QTest::keyClick(caixa, Qt::Key_Return);
}

// Types into the cell of a grid registry's row with that key and leaves it with Enter.
inline void digitaCelula(TelaGrade& t, const QString& chave, const QString& coluna, const QString& texto)
{
    const int linha = t.linhaDaChave(chave);
    ASSERT_GE(linha, 0) << chave.toStdString();
    const QModelIndex i = t.indice(linha, coluna);
    t.Grade->setFocus();
    t.Grade->setCurrentIndex(i);
    t.Grade->edit(i);
    QWidget* editor = t.Grade->indexWidget(i);
    ASSERT_NE(editor, nullptr);
    auto* e = qobject_cast<QLineEdit*>(editor);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    e->setCursorPosition(0);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();   // the grid writes the cell once the key is handled
}

// The position in the grid (as sorted) of the first row whose column holds the text; -1 when none.
inline int posicaoDe(const GradeRegistros& g, const QString& coluna, const QString& texto)
{
    for (int p = 0; p < g.linhas(); ++p)
        if (g.texto(g.linhaNaPosicao(p), coluna) == texto)
            return p;
    return -1;
}

// The texts of a column in the order the grid shows them.
inline QStringList colunaDaGrade(const GradeRegistros& g, const QString& coluna)
{
    QStringList r;
    for (int p = 0; p < g.linhas(); ++p)
        r << g.texto(g.linhaNaPosicao(p), coluna);
    return r;
}

// Clicks the row at that position of the grid, as the user picks it.
inline void clica(const GradeRegistros& g, int posicao)
{
    QTableView* v = g.grade();
    const QModelIndex i = v->model()->index(posicao, v->horizontalHeader()->logicalIndex(0));
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// Double-clicks the row at that position of the grid.
inline void duploClique(const GradeRegistros& g, int posicao)
{
    QTableView* v = g.grade();
    const QModelIndex i = v->model()->index(posicao, v->horizontalHeader()->logicalIndex(0));
    v->scrollTo(i);
    // The view takes a double click on the row it saw pressed.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// Moves to the row at that position of the grid by keyboard and presses Enter.
inline void enterNaLinha(const GradeRegistros& g, int posicao)
{
    QTableView* v = g.grade();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(posicao, v->horizontalHeader()->logicalIndex(0)));
    QTest::keyClick(v, Qt::Key_Return);
}

} // namespace sicom::test
