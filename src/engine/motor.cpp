#include "engine/motor.h"

#include "config/ini_file.h"
#include "data/plataforma.h"
#include "engine/arquivo_zip.h"
#include "engine/municipios.h"
#include "engine/parametros.h"
#include "engine/pasta_remessa.h"
#include "engine/trava_geracao.h"
#include "engine/verificacao.h"
#include "format/cp1252.h"
#include "format/formatter.h"
#include "format/helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace sicom {

// ---------------------------------------------------------------- the main query

Consulta::Consulta(db::ResultSet rs) : rs_(std::move(rs))
{
    for (int i = 0, n = rs_.columnCount(); i < n; ++i)
        if (rs_.isDateColumn(i))
            colunasDeData_.push_back(i);
    proximo();
}

bool Consulta::proximo()
{
    if (eof_)
        return false;
    if (!rs_.next()) {
        eof_ = true;
        return false;
    }
    ++lidos_;
    return true;
}

// ---------------------------------------------------------------- the file being written

struct MotorGeracao::ArquivoAberto {
    QSaveFile arquivo;
    QString caminho;        // where the file goes when the run completes
    QString preparo;        // where it is written meanwhile
    QString item;           // checklist text of the file
    QElapsedTimer desdeAviso;
    ArquivoAberto(const QString& c, const QString& p) : arquivo(p), caminho(c), preparo(p) {}
};

namespace {

UserMessage atencao(const QString& texto, UserMessage::Icon icone = UserMessage::Icon::Information)
{
    return {QStringLiteral("Atenção"), icone, texto, false};
}

// A refused check: its box and the control that takes the focus.
std::optional<ResultadoExecucao> recusa(const QString& texto, const QString& controle,
                                        UserMessage::Icon icone = UserMessage::Icon::Information)
{
    ResultadoExecucao r;
    r.estado = ResultadoExecucao::Recusado;
    r.mensagem = atencao(texto, icone);
    r.controle = controle;
    return r;
}

QString textoIndisponiveis(int n)
{
    return n == 1 ? QStringLiteral("Concluido com Advertências: 1 arquivo marcado NÃO DISPONÍVEL nesta versão!")
                  : QStringLiteral("Concluido com Advertências: %1 arquivos marcados NÃO DISPONÍVEIS nesta versão!").arg(n);
}

QString tamanhoKb(qint64 bytes)
{
    // Three decimals of Kb (rounded), decimal comma, no grouping.
    return Decimal((bytes * 1000 * 2 + 1024) / 2048, 3).toString(3) + QStringLiteral(" Kb");
}


// Hidden temporary archives ("." + archive name + ".ZIP." + six characters,
// and the zip library's own temporary beside it) left by a run that was killed.
bool ehArquivoZipTemporario(const QString& nome)
{
    static const QRegularExpression padrao(QStringLiteral("^\\.(IP|AIP|AM|BALANCETE)_.+\\.ZIP\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return padrao.match(nome).hasMatch();
}

// "AM_01338_02_01_2015.ZIP" keeps its run's log as "AM_01338_02_01_2015.LOG_ERROS.XML".
QString arquivoLogDaRemessa(const QString& arquivoZip)
{
    const QFileInfo fi(arquivoZip);
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.') + kNomeArquivoLog;
}

QString caminhoLimpo(const QString& caminho)
{
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

// The four markers of the supplier certificates that the procurement files
// expect to find, with the description each is created with.
const std::pair<const char*, const char*> kCertidoes[] = {
    {"(CNDT)", "CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"},
    {"(CVM)", "COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"},
    {"(INSS)", "CERTIDÃO DE REGULARIDADE DO INSS (INSS)"},
    {"(FGTS)", "CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)"},
};

} // namespace

MotorGeracao::MotorGeracao(TDM& dm, GeracaoObserver* observer)
    : dm_(dm), obs_(observer ? observer : &nulo_), buscaGerador_(&buscaGerador), relogio_([] { return QDateTime::currentDateTime(); })
{
    log_.setRelogio([this] { return relogio_(); });
    log_.setOuvinte([this](const LogEntry& e) {
        sessao_.ErrosArquivo = log_.ErrosArquivo();
        obs_->entradaLog(e, log_.textoErros());
    });
}

MotorGeracao::~MotorGeracao() = default;

void MotorGeracao::defineRelogio(std::function<QDateTime()> relogio)
{
    relogio_ = std::move(relogio);
}

QString MotorGeracao::nomeDaDescricao(const QString& descricao, QString* primeiraPalavra)
{
    static const QRegularExpression separador(QStringLiteral("[ \\-]+"));
    const QStringList palavras = descricao.split(separador, Qt::SkipEmptyParts);
    if (primeiraPalavra)
        *primeiraPalavra = palavras.value(0);
    return RemoveEspacos(palavras.value(1));
}

bool MotorGeracao::IniciaArquivo(const QString& descricao)
{
    QString primeira;
    sessao_.NomeArquivo = nomeDaDescricao(descricao, &primeira);
    ultimoLayout_ = nullptr;
    if (cancelado_)
        return false;

    const QString numero = primeira.left(4);
    const auto item = std::find_if(checklist_.begin(), checklist_.end(),
                                   [&](const auto& i) { return i.first.left(4) == numero; });
    if (item == checklist_.end()) {
        obs_->mensagem({QString(), UserMessage::Icon::Information,
                        QStringLiteral("Arquivo não Listado. Nome: ") + sessao_.NomeArquivo + QStringLiteral(" (") + primeira +
                            QStringLiteral(")"),
                        false});
        return false;
    }
    if (!item->second)
        return false;

    log_.iniciaArquivo(sessao_.NomeArquivo);
    sessao_.ErrosArquivo = 0;
    sessao_.LinhaAtual = 1;
    cdsAux_.reset();
    datasLogadas_.clear();

    obs_->progressoGeral(++feitos_, totalMarcados_);
    const QString nome = sessao_.NomeArquivo + QStringLiteral(".CSV");
    const QString caminho = sessao_.PastaDestino + nome;
    LinhaArquivo linha;
    linha.arquivo = nome;
    linha.tipoArquivo = tipoArquivo_;
    linha.caminho = caminho;
    linha.data = relogio_().date();
    linha.imagem = LinhaArquivo::Preenchendo;
    obs_->arquivoIniciado(linha);
    obs_->rotuloArquivo(QStringLiteral("Gerando o Arquivo \"") + nome + QStringLiteral("\" "));
    obs_->rotuloRegistro(QStringLiteral("Iniciando Registro... "));

    // The file is written in the run's staging folder; the older file of the
    // same name stays in place until the run completes.
    aberto_ = std::make_unique<ArquivoAberto>(caminho, pastaRemessa_->caminhoPreparo(nome));
    aberto_->item = item->first;
    aberto_->desdeAviso.start();
    if (!aberto_->arquivo.open(QIODevice::WriteOnly)) {
        const QString erro = aberto_->arquivo.errorString();
        const QString preparo = aberto_->preparo;
        aberto_.reset();
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, plataforma::motivoFalhaGravacao(preparo, erro)).toStdString());
    }
    return true;
}

QString MotorGeracao::sqlDiagnostico(const QString& sql)
{
    return QStringLiteral(" \n-- ############ ") + Maiusculas(sessao_.NomeArquivo) + QStringLiteral(" ############\n \n") + sql;
}

Consulta& MotorGeracao::AbreConsulta(const QString& sql, const db::Params& params)
{
    if (aberto_)
        obs_->rotuloRegistro(QStringLiteral("Gerando Registro ") + aberto_->item);
    obs_->textoSql(sqlDiagnostico(sql));
    cdsAux_.reset();
    cdsAux_ = std::make_unique<Consulta>(conexao().query(sql, params));
    datasLogadas_.clear();
    verificaDatasDaLinha();
    return *cdsAux_;
}

db::ResultSet MotorGeracao::AbreConsultaAux(const QString& sql, const db::Params& params)
{
    if (aberto_)
        obs_->rotuloRegistro(QStringLiteral("Gerando Registro ") + aberto_->item);
    obs_->textoSql(sqlDiagnostico(sql));
    return conexao().query(sql, params);
}

Consulta& MotorGeracao::CdsAux()
{
    if (!cdsAux_)
        throw std::logic_error("CdsAux is not open");
    return *cdsAux_;
}

void MotorGeracao::GravaLinha(const QString& linha)
{
    if (!aberto_)
        throw std::logic_error("GravaLinha without an open file");
    bytesLinha_.resize(0);
    anexaBytesDaLinha(bytesLinha_, linha);
    if (aberto_->arquivo.write(bytesLinha_.constData(), bytesLinha_.size()) != bytesLinha_.size())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(aberto_->caminho, plataforma::motivoFalhaGravacao(aberto_->preparo, aberto_->arquivo.errorString()))
                                     .toStdString());
    ++sessao_.LinhaAtual;
}

void MotorGeracao::GravaRegistro(const LayoutRegistro& layout, std::span<const QString> valores)
{
    if (&layout != ultimoLayout_) {
        ultimoLayout_ = &layout;
        std::vector<const LayoutRegistro*>& usados = layoutsUsados_[sessao_.NomeArquivo];
        if (std::find(usados.begin(), usados.end(), &layout) == usados.end())
            usados.push_back(&layout);
    }
    problemas_.clear();
    const QString linha = montaLinha(layout, valores, dm_.Delimitador, sessao_.NomeArquivo, &problemas_);
    if (!problemas_.empty())
        registraProblemas(layout, problemas_);
    GravaLinha(linha);
}

void MotorGeracao::registraProblemas(const LayoutRegistro& layout, const std::vector<ProblemaCampo>& problemas)
{
    const QString onde = (*layout.tipoRegistro ? QStringLiteral(" do registro ") + QLatin1String(layout.tipoRegistro) : QString()) +
                         QStringLiteral(" do arquivo ") + sessao_.NomeArquivo;
    for (const ProblemaCampo& p : problemas) {
        const QString campo = QLatin1String(p.campo->nome);
        if (p.tipo == ProblemaCampo::NaoCabe) {
            RegistraErro(campo,
                         QStringLiteral("O valor %1 do campo %2%3 tem %4 caracteres e não cabe no tamanho %5 do layout; "
                                        "foi gravado inteiro.")
                             .arg(p.valor, campo, onde)
                             .arg(p.valor.trimmed().size())
                             .arg(std::max(p.campo->tamanho, p.campo->tamanhoAceito)),
                         QStringLiteral("Confira o valor no sistema de contabilidade: o TCE-MG não aceita um campo maior que o "
                                        "tamanho do layout."));
        } else if (!datasLogadas_.contains(p.data)) {
            datasLogadas_.insert(p.data);
            RegistraErro(campo,
                         QStringLiteral("A data %1 do campo %2%3 está fora do intervalo aceito (%4 a %5).")
                             .arg(p.data.toString(QStringLiteral("dd/MM/yyyy")), campo, onde)
                             .arg(kPrimeiroAnoAceito)
                             .arg(kUltimoAnoAceito),
                         QStringLiteral("Corrija a data no sistema de contabilidade."));
        }
    }
}

// A date of the main query's row before 1900 or after 2100 is an error of
// the line it feeds (each date once per row).
void MotorGeracao::verificaDatasDaLinha()
{
    if (!cdsAux_ || cdsAux_->Eof())
        return;
    // Only the date columns are read: the others need not be decoded.
    const db::ResultSet& rs = cdsAux_->resultado();
    for (const int i : cdsAux_->colunasDeData()) {
        const QDate d = rs[i].toDate();
        if (!d.isValid() || (d.year() >= kPrimeiroAnoAceito && d.year() <= kUltimoAnoAceito) || datasLogadas_.contains(d))
            continue;
        datasLogadas_.insert(d);
        RegistraErro(rs.columnName(i),
                     QStringLiteral("A data %1 da coluna %2, lida para o arquivo %3, está fora do intervalo aceito (%4 a %5).")
                         .arg(d.toString(QStringLiteral("dd/MM/yyyy")), rs.columnName(i), sessao_.NomeArquivo)
                         .arg(kPrimeiroAnoAceito)
                         .arg(kUltimoAnoAceito),
                     QStringLiteral("Corrija a data no sistema de contabilidade."));
    }
}

bool MotorGeracao::ProximoRegistro()
{
    const bool ha = CdsAux().proximo();
    if (ha) {
        datasLogadas_.clear();
        verificaDatasDaLinha();
    }
    // The front ends repaint on these; a few times a second is enough.
    if (!ha || aberto_->desdeAviso.elapsed() >= 100) {
        obs_->registroAvancado(cdsAux_->lidos(), -1);
        aberto_->desdeAviso.restart();
    }
    return ha;
}

void MotorGeracao::GravaRegistro99()
{
    GravaLinha(FormataCampo(QStringLiteral("TF"), 2, QStringLiteral("99"), dm_.Delimitador));
}

void MotorGeracao::FinalizaArquivo()
{
    if (!aberto_)
        throw std::logic_error("FinalizaArquivo without an open file");
    const qint64 linhasConsulta = cdsAux_ ? cdsAux_->lidos() : 0;
    cdsAux_.reset();
    if (!aberto_->arquivo.commit())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(aberto_->caminho, plataforma::motivoFalhaGravacao(aberto_->preparo, aberto_->arquivo.errorString()))
                                     .toStdString());
    const QString caminho = aberto_->caminho;
    const QString preparo = aberto_->preparo;
    aberto_.reset();
    if (zipar_)
        nomesArquivos_ << caminho;
    // A file without a single line (not even "99") goes out as its layout
    // makes it, but never unseen: the run ends with a warning naming it.
    if (linhasGravadas() == 0) {
        log_.RegistrarComoAdvertencia = true;
        log_.RegistraErro(QStringLiteral("ARQUIVO GERADO SEM NENHUMA LINHA"),
                          QStringLiteral("O arquivo %1.CSV foi gerado sem nenhuma linha.").arg(sessao_.NomeArquivo),
                          QStringLiteral("Confira se os dados do mês que ele informa estão completos antes de enviar a remessa."), 0);
    }

    LinhaArquivo linha;
    linha.arquivo = sessao_.NomeArquivo + QStringLiteral(".CSV");
    linha.tipoArquivo = tipoArquivo_;
    linha.caminho = caminho;
    linha.linhas = linhasGravadas();
    linha.data = relogio_().date();
    linha.bytes = QFileInfo(preparo).size();
    linha.tamanho = tamanhoKb(linha.bytes);
    if (log_.ErrosArquivo() > 0) {
        linha.status = QString::number(log_.ErrosArquivo()) + QStringLiteral(" REGISTROS COM ERROS!");
        linha.imagem = LinhaArquivo::Erros;
    } else if (log_.ultimoStatus() == kStatusAdvertencia) {
        linha.status = QStringLiteral("COM ADVERTÊNCIA!");
        linha.imagem = LinhaArquivo::Advertencia;
    } else {
        linha.imagem = LinhaArquivo::Sucesso;
    }
    if (linhasConsulta == 0)
        linha.imagem = LinhaArquivo::SemDados;
    linhas_.push_back(linha);
    obs_->arquivoFinalizado(linha);
}

void MotorGeracao::informaIndisponivel(const QString& item)
{
    // The ticked file gets its row, so that nobody takes it for sent.
    obs_->progressoGeral(++feitos_, totalMarcados_);
    LinhaArquivo linha;
    linha.arquivo = nomeDaDescricao(item) + QStringLiteral(".CSV");
    linha.tipoArquivo = tipoArquivo_;
    linha.data = relogio_().date();
    linha.status = kStatusIndisponivel;
    linha.imagem = LinhaArquivo::Indisponivel;
    linhas_.push_back(linha);
    obs_->arquivoIniciado(linha);
    obs_->arquivoFinalizado(linha);
}

void MotorGeracao::descartaArquivoAberto()
{
    cdsAux_.reset();
    if (aberto_) {
        aberto_->arquivo.cancelWriting();
        aberto_.reset();   // the temporary file goes with it
    }
}

void MotorGeracao::ExecutaComando(const QString& sql, const db::Params& params)
{
    try {
        conexao().execute(sql, params);
    } catch (const db::DbError& e) {
        if (db::isLockConflict(e))
            throw ErroRegistroBloqueado(sql);
        obs_->textoSql(QStringLiteral(" \n-- erro ignorado: ") + e.message() + QStringLiteral("\n") + sql);
    }
}

bool MotorGeracao::UsaItemAgrupado()
{
    db::ResultSet rs = conexao().query(QStringLiteral("SELECT COALESCE(AGRUPACAO, '1') as AGRUPACAO FROM PARAMCOPRAS WHERE ID = 1 "));
    return rs.next() && RemoveEspacos(rs[0].toText()) == QLatin1String("1");
}

QString MotorGeracao::NaturezaSaldo(const QString& conta, const Decimal& valor)
{
    if (valor.sign() < 0)
        return QStringLiteral("C");
    if (valor.sign() > 0)
        return QStringLiteral("D");
    // A zero balance takes the usual nature of the account's class; codes that
    // do not start with 1 to 8 do not occur in the chart and are read as debit.
    const QChar c = conta.isEmpty() ? QChar() : conta.at(0);
    return (c == QLatin1Char('2') || c == QLatin1Char('4') || c == QLatin1Char('6') || c == QLatin1Char('8')) ? QStringLiteral("C")
                                                                                                              : QStringLiteral("D");
}

Decimal MotorGeracao::ValorAbsoluto(const Decimal& valor)
{
    return valor.abs().rounded(4);
}

void MotorGeracao::RegistraErro(const QString& campo, const QString& problema, const QString& resolver)
{
    log_.RegistraErro(campo, problema, resolver, sessao_.LinhaAtual);
    sessao_.ErrosArquivo = log_.ErrosArquivo();
}

QString MotorGeracao::CodigoTipoOrgao(int tipo, const QString& nomeEntidade)
{
    bool informado = true;
    const QString codigo = sicom::CodigoTipoOrgao(tipo, &informado);
    if (!informado) {
        const TextosErro t = erroTipoOrgao(nomeEntidade);
        RegistraErro(t.campo, t.problema, t.resolucao);
    }
    return codigo;
}

// ---------------------------------------------------------------- the run

void MotorGeracao::montaChecklist(const ParametrosExecucao& p)
{
    checklist_.clear();
    const RemittanceKind* tipo = p.tipo ? tipoGeracao(*p.tipo) : nullptr;
    if (!tipo)
        return;
    QStringList pedidos;
    for (const QString& a : p.arquivos)
        pedidos << a.trimmed().toUpper();
    for (const QString& item : tipo->itens) {
        const EstadoItem estado = estadoMarcarTodos(item, true);
        bool marcado = estado.marcado;
        if (marcado && !pedidos.isEmpty()) {
            QString primeira;
            const QString nome = nomeDaDescricao(item, &primeira);
            marcado = pedidos.contains(nome.toUpper()) || pedidos.contains(primeira.left(4));
        }
        checklist_.emplace_back(item, marcado);
    }
}

void MotorGeracao::preparaBanco()
{
    // Supplier certificate kinds the procurement files rely on.
    for (const auto& [marcador, descricao] : kCertidoes) {
        try {
            db::ResultSet existe = conexao().query(QStringLiteral("SELECT * FROM DesForCrc_Padrao WHERE DESCR LIKE ?"),
                                                   {QStringLiteral("%") + QLatin1String(marcador) + QStringLiteral("%")});
            if (existe.next())
                continue;
            db::ResultSet proximo = conexao().query(QStringLiteral("SELECT Coalesce(MAX(CODIGO),0) + 1 AS UltimoCodigo FROM DesForCrc_Padrao "));
            const qint64 codigo = proximo.next() ? proximo[0].toInt() : 1;
            ExecutaComando(QStringLiteral("INSERT INTO DesForCrc_Padrao ( Codigo, Descr ) VALUES ( ?, ? )"),
                           {codigo, QString::fromUtf8(descricao)});
        } catch (const db::DbError& e) {
            obs_->textoSql(QStringLiteral(" \n-- erro ignorado: ") + e.message());
        }
    }
    carregaItensDuplicados();
}

// Stock items that share the first 250 characters of their description and
// their unit, grouped the way the database compares them (a NULL unit with
// the NULL units). Their descriptions are made unique in the files only,
// by DescricaoItem: the accounting product's own text stays whole.
void MotorGeracao::carregaItensDuplicados()
{
    itensDuplicados_.clear();
    try {
        db::ResultSet rs = conexao().query(QStringLiteral(
            "SELECT CadPro FROM (SELECT CadPro, COUNT(*) OVER (PARTITION BY SUBSTRING(Disc1 FROM 1 FOR 250), unid1) AS N "
            "FROM CadEst WHERE Disc1 IS NOT NULL) WHERE N > 1"));
        while (rs.next())
            itensDuplicados_.insert(rs[0].toText());
    } catch (const db::DbError& e) {
        obs_->textoSql(QStringLiteral(" \n-- erro ignorado: ") + e.message());
    }
}

QString MotorGeracao::DescricaoItem(const QString& cadPro, const QString& disc1) const
{
    if (!itensDuplicados_.contains(cadPro))
        return disc1;
    return disc1.left(250) + QStringLiteral(" - ") + cadPro;
}

void MotorGeracao::salvaParametros(const ParametrosExecucao& p)
{
    ParametrosTCEMG ini;
    const QString caminho = ParametrosTCEMG::caminho(dm_.context());
    ini.load(caminho);
    ini.Municipio = p.indiceMunicipio;
    ini.Caminho = p.pasta;
    ini.Entidade = p.entidade ? QString::number(*p.entidade) : QString();
    ini.Mes = p.mesReferencia - 1;
    ini.TipoDoc = p.tipo ? int(*p.tipo) : -1;
    ini.TipoLRF = p.tipoLrf - 1;
    ini.ChLicitacao = p.naoExportarLicitacao;
    ini.Anteriores = p.pastaAnteriores;
    ini.save(caminho);
}

QString MotorGeracao::pastaLog() const
{
    return config::ResolvePasta(dm_.context(), QStringLiteral("D"));
}

std::optional<ResultadoExecucao> MotorGeracao::verifica(const ParametrosExecucao& p)
{
    if (!p.tipo || !tipoGeracao(*p.tipo))
        return recusa(QStringLiteral("Selecione pelo menos um Tipo de Geração."), QStringLiteral("tipo"));
    if (p.municipio < 1 || p.municipio > 9999)
        return recusa(QStringLiteral("Escolha o Município!"), QStringLiteral("municipio"));
    if (p.pasta.trimmed().isEmpty())
        return recusa(QStringLiteral("Escolha o local onde será gravados os arquivos!"), QStringLiteral("pasta"));
    if (!QFileInfo(p.pasta).isDir())
        return recusa(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), QStringLiteral("pasta"), UserMessage::Icon::Warning);
    if (!p.entidade)
        return recusa(QStringLiteral("Escolha uma Entidade Contábil!"), QStringLiteral("entidade"));
    return std::nullopt;
}

std::optional<ResultadoExecucao> MotorGeracao::verificaPeriodo(const ParametrosExecucao& p)
{
    if (tipoGeracao(*p.tipo)->exigeMes) {
        if (p.mesReferencia < 1 || p.mesReferencia > 13)
            return recusa(QStringLiteral("Escolha o Mês de Referência!"), QStringLiteral("mes"));
        // Month 13 is the closing period of the trial balance; the monthly
        // follow-up has no such month.
        if (p.tipo == AcompanhamentoMensal && p.mesReferencia == 13)
            return recusa(kMes13SoBalancete, QStringLiteral("mes"));
        // A ticked file may need earlier months of its own.
        const RemittanceKind& tipo = *tipoGeracao(*p.tipo);
        montaChecklist(p);
        for (qsizetype i = 0; i < tipo.geradores.size() && size_t(i) < checklist_.size(); ++i) {
            const VerificaMes verificaMes = buscaVerificacaoMes(tipo.geradores[i]);
            if (!verificaMes || !checklist_[size_t(i)].second || buscaGerador_(tipo.geradores[i]) != buscaGerador(tipo.geradores[i]))
                continue;
            if (const std::optional<QString> texto = verificaMes(conexao(), *p.entidade, dm_.CdsCliente().MEXER.toInt(), p.mesReferencia))
                return recusa(*texto, QStringLiteral("mes"));
        }
        return std::nullopt;
    }
    // Planning instruments: the LRF reports depend on the population.
    const Cliente cliente = dm_.CdsCliente();
    if (cliente.HABITANTES <= 0)
        return recusa(QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), QStringLiteral("entidade"));
    if (cliente.HABITANTES <= 49999) {
        if (p.tipoLrf != 1 && p.tipoLrf != 2)
            return recusa(QStringLiteral("Selecione o Relatório LRF"), QStringLiteral("lrf"));
        sessao_.TipoLRF = p.tipoLrf;
    }
    return std::nullopt;
}

void MotorGeracao::calculaSessao(const ParametrosExecucao& p)
{
    const Cliente cliente = dm_.CdsCliente();
    sessao_.AnoExercicio = cliente.MEXER;
    sessao_.CodMunicipio = Municipio{p.municipio, {}}.codigos().codMunicipio;
    sessao_.DataGeracao = DataGeracaoDe(relogio_());
    if (p.mesReferencia >= 1 && p.mesReferencia <= 13)
        sessao_.defineMesReferencia(QStringLiteral("%1").arg(p.mesReferencia, 2, 10, QLatin1Char('0')));
    sessao_.ChLicitacao = p.naoExportarLicitacao;
    sessao_.VbGerarEmAmbienteTeste = p.ambienteTeste;
    // The court's test CNPJ and CPF are settings of the installation.
    config::IniFile ini;
    ini.load(config::findFileNoCase(config::PastaConfiguracao(dm_.context(), QStringLiteral("KEPL.INI")), QStringLiteral("sicomgen.ini")));
    sessao_.VsCnpjMunicipioParaTeste = ini.value(QStringLiteral("SICOMGEN"), QStringLiteral("CnpjTeste"), sessao_.VsCnpjMunicipioParaTeste);
    sessao_.VsCpfParaTeste = ini.value(QStringLiteral("SICOMGEN"), QStringLiteral("CpfTeste"), sessao_.VsCpfParaTeste);
}

void MotorGeracao::removeTemporariosAntigos()
{
    const QDir pasta(sessao_.PastaDestino);
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ehArquivoZipTemporario(nome))
            QFile::remove(pasta.filePath(nome));
}

std::optional<ResultadoExecucao> MotorGeracao::abreBanco()
{
    try {
        conexao();
    } catch (const BaseEmUso& e) {
        ResultadoExecucao r;
        r.estado = ResultadoExecucao::Recusado;
        r.mensagem = e.messages().front();
        return r;
    }
    return std::nullopt;
}

std::optional<ResultadoExecucao> MotorGeracao::travaPastaDestino()
{
    QDir().mkpath(sessao_.PastaDestino);
    pastaRemessa_ = std::make_unique<PastaRemessa>(sessao_.PastaDestino);
    QString quem;
    if (!pastaRemessa_->trava(&quem)) {
        pastaRemessa_.reset();
        return recusa(QStringLiteral("Já existe uma geração em andamento nesta pasta: ") + quem, QStringLiteral("pasta"),
                      UserMessage::Icon::Warning);
    }
    return std::nullopt;
}

// The remittance a CSV of the kind's folder belongs to, as the manifest
// records it: kind, municipality, entity, month and year.
QString MotorGeracao::identidadeRemessa(const RemittanceKind& tipo) const
{
    return QStringList{tipo.codigo,
                       sessao_.VbGerarEmAmbienteTeste ? sessao_.VsCodigoMunicioParaTeste : sessao_.CodMunicipio,
                       QString::number(sessao_.CodEntidade), sessao_.MesReferencia, sessao_.AnoExercicio}
        .join(QLatin1Char(';'));
}

// The completed run's files leave the staging folder for the kind's folder.
void MotorGeracao::publicaArquivos(const RemittanceKind& tipo)
{
    QStringList nomes;
    for (const LinhaArquivo& l : linhas_)
        if (l.imagem != LinhaArquivo::Indisponivel)
            nomes << l.arquivo;
    pastaRemessa_->publica(nomes, identidadeRemessa(tipo));
}

// What goes into the archive, in the kind's order: the files this run
// wrote, and for a file it did not write the folder's copy only when the
// manifest says it belongs to this same remittance (the user regenerating a
// few files of it). Any other CSV of the folder, left by another month,
// entity or installation, is never packed. A file left unticked (a vetoed
// one aside) that has no copy of this remittance in the folder is an error
// of the checked remittance, whether the folder holds another remittance's
// copy or none: the user meant to send a copy that is not there, and the
// archive would go without the file.
QStringList MotorGeracao::arquivosDaRemessa(const RemittanceKind& tipo, const ParametrosExecucao& p)
{
    QSet<QString> escritos;
    for (const LinhaArquivo& l : linhas_)
        if (l.imagem != LinhaArquivo::Indisponivel)
            escritos.insert(l.arquivo);
    const QString remessa = identidadeRemessa(tipo);
    QStringList arquivos, anteriores;
    for (const auto& [item, marcado] : checklist_) {
        const QString nome = nomeDaDescricao(item) + QStringLiteral(".CSV");
        if (escritos.contains(nome)) {
            arquivos << sessao_.PastaDestino + nome;
        } else if (pastaRemessa_->pertence(nome, remessa)) {
            arquivos << sessao_.PastaDestino + nome;
            anteriores << sessao_.PastaDestino + nome;
        } else if (!marcado && p.verificaRemessa && !itemVetado(item)) {
            log_.iniciaArquivo(nomeDaDescricao(item));
            log_.RegistraErro(QStringLiteral("ARQUIVO NÃO GERADO"),
                              QStringLiteral("ARQUIVO NÃO GERADO: desmarcado e sem versão desta remessa na pasta (%1).").arg(nome),
                              QStringLiteral("Marque o arquivo %1 e gere a remessa novamente.").arg(nome), 0);
        }
    }
    registraNaoGerados(anteriores);
    return arquivos;
}

// CSV files packed although this run did not write them (older files of the
// folder) are warnings, each with its date, so that a file of another month
// is not sent unnoticed.
void MotorGeracao::registraNaoGerados(const QStringList& incluidos)
{
    QSet<QString> gerados;
    for (const LinhaArquivo& l : linhas_)
        gerados.insert(caminhoLimpo(l.caminho));
    for (const QString& caminho : incluidos) {
        if (gerados.contains(caminhoLimpo(caminho)))
            continue;
        const QFileInfo fi(caminho);
        log_.iniciaArquivo(fi.completeBaseName());
        log_.RegistrarComoAdvertencia = true;
        log_.RegistraErro(QStringLiteral("ARQUIVO NÃO GERADO NESTA EXECUÇÃO"),
                          QStringLiteral("O arquivo %1, de %2, não foi gerado nesta execução e foi incluído no arquivo compactado.")
                              .arg(fi.fileName(), fi.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                          QStringLiteral("Confira se ele pertence a esta remessa; se não pertencer, apague-o da pasta %1 e gere "
                                         "a remessa novamente.")
                              .arg(QDir::toNativeSeparators(fi.absolutePath())),
                          0);
    }
}

// The packed archive checked as the court will read it; the findings are
// entries of the log of their own. Files the run did not tick are not asked
// for, and numbers too wide were reported by the line writer already.
void MotorGeracao::verificaArquivoZip(const RemittanceKind& tipo, const QString& arquivoZip, const ParametrosExecucao& p)
{
    QHash<QString, QString> arquivoDoGerador;
    for (qsizetype i = 0; i < tipo.geradores.size() && i < tipo.itens.size(); ++i)
        arquivoDoGerador.insert(tipo.geradores[i], nomeDaDescricao(tipo.itens[i]));
    OpcoesVerificacao opcoes;
    opcoes.exigeTodosOsArquivos = false;
    opcoes.larguraNumerica = false;
    // The earlier archives where the user keeps them, by default where the
    // runs wrote them; what they lack the database answers.
    opcoes.pastaAnteriores = QDir::fromNativeSeparators(p.pastaAnteriores.trimmed().isEmpty() ? p.pasta : p.pastaAnteriores.trimmed());
    opcoes.base = &conexao();
    opcoes.entidades = {sessao_.CodEntidade};
    // The layouts the file was written with, and those its generator
    // declares for the lines it writes by hand; a generator put in place of
    // the registry's (tests) has only the former.
    opcoes.layouts = [&](const QString& gerador) {
        std::vector<const LayoutRegistro*> v = layoutsUsados_.value(arquivoDoGerador.value(gerador));
        if (buscaGerador_(gerador) == buscaGerador(gerador))
            for (const LayoutRegistro* l : layoutsDoGerador(gerador))
                if (std::find(v.begin(), v.end(), l) == v.end())
                    v.push_back(l);
        return v;
    };
    // The persons the court has from earlier years, as the database registers them.
    try {
        opcoes.pessoasAnteriores = pessoasCadastradasAntes(conexao(), QDate(sessao_.AnoExercicio.toInt(), 1, 1));
    } catch (const db::DbError& e) {
        obs_->textoSql(QStringLiteral(" \n-- erro ignorado: ") + e.message());
    }
    IdentidadeRemessa id;
    id.tipo = tipo.indice;
    id.municipio = sessao_.VbGerarEmAmbienteTeste ? sessao_.VsCodigoMunicioParaTeste : sessao_.CodMunicipio;
    id.orgao = sessao_.VbGerarEmAmbienteTeste ? sessao_.VsCodOrgao1ParaTeste : sessao_.CodOrgao;
    id.mes = p.mesReferencia;
    id.ano = sessao_.AnoExercicio;
    QString erro;
    const std::optional<ConteudoRemessa> conteudo = leRemessa(arquivoZip, &erro);
    std::vector<Achado> achados;
    if (conteudo)
        achados = verificaConteudo(*conteudo, id, opcoes).achados;
    else
        achados.push_back({true, tipoArquivo_, 0, QStringLiteral("ARQUIVO COMPACTADO"), erro,
                           QStringLiteral("Gere a remessa novamente.")});
    for (const Achado& a : achados) {
        log_.iniciaArquivo(a.arquivo.isEmpty() ? tipoArquivo_ : a.arquivo);
        log_.RegistrarComoAdvertencia = !a.erro;
        log_.RegistraErro(QStringLiteral("VERIFICAÇÃO: ") + a.campo, a.problema, a.resolver, a.linha);
    }
}

ResultadoExecucao MotorGeracao::executa(const ParametrosExecucao& p)
{
    // 1. Counters and lists of the previous run. A cancel asked from here on
    // is honoured.
    cancelado_ = false;
    log_.reset();
    linhas_.clear();
    nomesArquivos_.clear();
    itensDuplicados_.clear();
    layoutsUsados_.clear();
    ultimoLayout_ = nullptr;
    feitos_ = 0;
    dm_.Delimitador = QStringLiteral(";");
    zipar_ = p.zipar;

    ResultadoExecucao r;
    std::unique_ptr<TravaGeracao> trava;
    // The output folder's lock and staging folder last as long as the run;
    // whatever the run did not publish goes with them.
    const auto liberaPasta = qScopeGuard([this] {
        descartaArquivoAberto();
        pastaRemessa_.reset();
    });
    try {
        // The configuration must say where everything is before anything is
        // looked for; then one run at a time per data folder, decided before
        // the database is opened (a second run would otherwise meet the
        // first one's hold on the embedded database).
        config::VerificaKeplIni(dm_.context());
        const QString pastaDados = pastaLog();
        QDir().mkpath(pastaDados);
        trava = std::make_unique<TravaGeracao>(pastaDados);
        QString quem;
        if (!trava->trava(&quem))
            return *recusa(QStringLiteral("Já existe uma geração em andamento: ") + quem, QString(), UserMessage::Icon::Warning);
        if (auto recusada = abreBanco())
            return *recusada;

        // 2-5. The remembered choices, even when a check refuses the run.
        if (p.salvaParametros)
            salvaParametros(p);

        // 6-8. Checks.
        if (auto recusada = verifica(p))
            return *recusada;
        const RemittanceKind& tipo = *tipoGeracao(*p.tipo);
        sessao_.CodEntidade = *p.entidade;
        {
            db::ResultSet ent = conexao().query(QStringLiteral("select * from tabempresa where empresa = ?"), {sessao_.CodEntidade});
            const bool ha = ent.next();
            sessao_.CnpjEntidade = ha ? SoNumeros(ent["CGC"].toText()) : QString();
            sessao_.EntidadeTipoUm = ha && ent["TIPO"].toText().trimmed() == QLatin1String("1");
            sessao_.CodOrgao = CodigoDoisDigitos(ha ? ent["CODAUDESP"].toText() : QString());
            sessao_.EdtOrgao = CodigoDoisDigitos(ha ? ent["CODIGO_ORG"].toText() : QString());
            sessao_.EdtUnidade = CodigoDoisDigitos(ha ? ent["COD_UNID"].toText() : QString());
            // An entity the database does not have would give a remittance
            // without organ: refused before anything is written.
            if (!ha)
                return *recusa(QStringLiteral("Entidade Contábil %1 não cadastrada na base de dados!").arg(sessao_.CodEntidade),
                               QStringLiteral("entidade"));
        }
        if (auto recusada = verificaPeriodo(p))
            return *recusada;

        // One run at a time in the kind's output folder, whatever
        // installation it comes from.
        QString pasta = QDir::fromNativeSeparators(p.pasta);
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        sessao_.PastaDestino = pasta + tipo.subpasta + QLatin1Char('/');
        if (auto recusada = travaPastaDestino())
            return *recusada;

        // The database is prepared only for a run that will go on: a refused
        // run leaves the accounting data as it found it.
        preparaBanco();

        // 9-12. The run starts.
        r.arquivoLog = pastaDados + kNomeArquivoLog;
        QFile::remove(r.arquivoLog);
        QString erroLog;
        if (!salvaXml(r.arquivoLog, {}, &erroLog))
            throw std::runtime_error(erroLog.toStdString());
        calculaSessao(p);
        montaChecklist(p);
        totalMarcados_ = int(std::count_if(checklist_.begin(), checklist_.end(), [](const auto& i) { return i.second; }));
        obs_->progressoGeral(0, totalMarcados_);

        tipoArquivo_ = nomeBaseArquivo(tipo.indice, Municipio{p.municipio, {}}.codigos().mun4, sessao_.CodOrgao, sessao_.MesReferencia,
                                       sessao_.AnoExercicio, sessao_.VbGerarEmAmbienteTeste, sessao_.VsCodigoMunicioParaTeste,
                                       sessao_.VsCodOrgao1ParaTeste);

        // 13. The generators of the kind, in order, writing into the
        // staging folder.
        removeTemporariosAntigos();
        pastaRemessa_->criaPreparo();
        for (qsizetype i = 0; i < tipo.geradores.size(); ++i) {
            if (const Gerador g = buscaGerador_(tipo.geradores[i]))
                g(*this);
            else if (!cancelado_ && size_t(i) < checklist_.size() && checklist_[size_t(i)].second)
                informaIndisponivel(checklist_[size_t(i)].first);
        }
        r.indisponiveis = int(std::count_if(linhas_.begin(), linhas_.end(),
                                            [](const LinhaArquivo& l) { return l.imagem == LinhaArquivo::Indisponivel; }));
        const bool nadaGerado = linhas_.size() == size_t(r.indisponiveis);

        // 14-15. The archive. A cancelled run makes none: its files are not a
        // whole remittance and must not be sent as one; nor does a run that
        // wrote nothing (the folder would only hold files of other runs). An
        // archive that could not be written is a failed run, never a success.
        bool zipOk = false;
        QString falhaZip;
        if (!cancelado_ && !nadaGerado) {
            publicaArquivos(tipo);
            const ResultadoZip zip = compactaArquivos(arquivosDaRemessa(tipo, p), sessao_.PastaDestino + tipoArquivo_ + QStringLiteral(".ZIP"));
            zipOk = zip.ok;
            if (zip.ok) {
                r.arquivoZip = zip.caminho;
                if (p.verificaRemessa)
                    verificaArquivoZip(tipo, zip.caminho, p);
            } else if (zip.semArquivos) {
                obs_->textoSql(QStringLiteral(" \n-- ") + zip.erro);
            } else {
                falhaZip = zip.erro;
            }
        }

        // 16. The report, and the log on disk.
        r.totalErros = log_.totalErros();
        r.totalAdvertencias = log_.totalAdvertencias();
        if (!falhaZip.isEmpty()) {
            r.estado = ResultadoExecucao::Falhou;
            r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error, falhaZip, false};
        } else if (cancelado_) {
            r.estado = ResultadoExecucao::Cancelado;
            r.mensagem = atencao(QStringLiteral("Processo Cancelado!"));
        } else if (nadaGerado) {
            r.estado = ResultadoExecucao::NadaGerado;
            r.mensagem = atencao(kNenhumArquivoGerado, UserMessage::Icon::Warning);
        } else if (log_.totalErros() > 0) {
            r.estado = ResultadoExecucao::ComErros;
            r.mensagem = {QStringLiteral("ERRO"), UserMessage::Icon::Error, QStringLiteral("Existem Arquivos Gerados com Erro!"), false};
        } else if (r.indisponiveis > 0) {
            r.estado = ResultadoExecucao::ComAdvertencias;
            r.mensagem = {QStringLiteral("Advertências"), UserMessage::Icon::Warning, textoIndisponiveis(r.indisponiveis), false};
        } else if (log_.entradas().empty()) {
            r.estado = ResultadoExecucao::Sucesso;
            r.mensagem = {QStringLiteral("OK"), UserMessage::Icon::Information, QStringLiteral("Arquivos Gerados com Sucesso!"), false};
        } else {
            r.estado = ResultadoExecucao::ComAdvertencias;
            r.mensagem = {QStringLiteral("Advertências"), UserMessage::Icon::Warning,
                          QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"), false};
        }
        if (!salvaXml(r.arquivoLog, log_.entradas(), &erroLog)) {
            r.estado = ResultadoExecucao::Falhou;
            r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error, erroLog, false};
        }
        // The run's own log beside its archive, so that every run of a batch
        // keeps it ("AM_01338_02_01_2015.LOG_ERROS.XML").
        if (!r.arquivoZip.isEmpty()) {
            r.arquivoLogRemessa = arquivoLogDaRemessa(r.arquivoZip);
            if (!salvaXml(r.arquivoLogRemessa, log_.entradas(), &erroLog)) {
                r.estado = ResultadoExecucao::Falhou;
                r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error, erroLog, false};
            }
        }

        // 17. The CSV files go once they are safely in the archive.
        if (p.zipar && !cancelado_ && !nadaGerado) {
            if (zipOk) {
                for (const QString& f : nomesArquivos_)
                    QFile::remove(f);
                pastaRemessa_->limpaManifesto();
            } else if (falhaZip.isEmpty()) {
                obs_->mensagem(atencao(QStringLiteral("Não foi possível zipar os arquivos!!\nOs mesmos deverão ser zipados manualmente")));
            }
        }
        r.arquivos = linhas_;
        return r;
    } catch (const std::exception& e) {
        // A generator or the database failed: the file being written is
        // dropped, the log is kept (with the failure when a row was held).
        descartaArquivoAberto();
        const auto* bloqueio = dynamic_cast<const ErroRegistroBloqueado*>(&e);
        const auto* dbeBloqueio = dynamic_cast<const db::DbError*>(&e);
        if (bloqueio || (dbeBloqueio && db::isLockConflict(*dbeBloqueio))) {
            // A row held by another user is an error of the file being
            // written, logged with the table it waited on.
            const QString tabela = bloqueio ? bloqueio->tabela() : QString();
            log_.RegistraErro(tabela.isEmpty() ? QStringLiteral("BANCO DE DADOS") : QStringLiteral("TABELA ") + tabela,
                              bloqueio ? bloqueio->messages().front().text : mensagemRegistroBloqueado(QString()).text,
                              QStringLiteral("AGUARDAR QUE O OUTRO USUÁRIO GRAVE OU CANCELE A ALTERAÇÃO E GERAR A REMESSA NOVAMENTE."),
                              sessao_.LinhaAtual);
        }
        if (!r.arquivoLog.isEmpty())
            salvaXml(r.arquivoLog, log_.entradas());
        // A failed run is no remittance: the CSV files it wrote go, as they
        // go once zipped (kept only when asked to keep them).
        for (const QString& f : std::as_const(nomesArquivos_))
            QFile::remove(f);
        r.estado = ResultadoExecucao::Falhou;
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        const auto* ume = dynamic_cast<const UserMessageError*>(&e);
        if (ume && !ume->messages().empty())
            r.mensagem = ume->messages().front();
        else if (dbe && db::isLockConflict(*dbe))
            r.mensagem = mensagemRegistroBloqueado(QString());
        else
            r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error,
                          dbe ? dbe->message() : QString::fromUtf8(e.what()), false};
        r.erroBanco = dbe != nullptr && !db::isLockConflict(*dbe);
        r.totalErros = log_.totalErros();
        r.totalAdvertencias = log_.totalAdvertencias();
        r.arquivos = linhas_;
        return r;
    }
}

} // namespace sicom
