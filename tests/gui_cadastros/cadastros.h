#pragma once
// What the registry screen tests share: a test installation, the data module,
// the recorder of the dialogs, and typing into a box the way a user does.

#include "data/basedados.h"
#include "support/gui/gui.h"
#include "support/support.h"

#include <QApplication>
#include <QLineEdit>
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

} // namespace sicom::test
