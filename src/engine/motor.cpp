#include "engine/motor.h"

#include "config/ini_file.h"
#include "engine/arquivo_zip.h"
#include "engine/municipios.h"
#include "engine/parametros.h"
#include "format/cp1252.h"
#include "format/formatter.h"
#include "format/helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace sicom {

// ---------------------------------------------------------------- the main query

Consulta::Consulta(db::ResultSet rs) : rs_(std::move(rs))
{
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
    QString caminho;
    QString item;           // checklist text of the file
    QElapsedTimer desdeAviso;
    explicit ArquivoAberto(const QString& c) : arquivo(c), caminho(c) {}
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
    if (cancelado_)
        return false;
    QDir().mkpath(sessao_.PastaDestino);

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

    // The older file goes now; the new one is written under a temporary name
    // and takes the final name only when it is complete.
    if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
        throw std::runtime_error(QStringLiteral("Não foi possível apagar o arquivo %1").arg(caminho).toStdString());
    aberto_ = std::make_unique<ArquivoAberto>(caminho);
    aberto_->item = item->first;
    aberto_->desdeAviso.start();
    if (!aberto_->arquivo.open(QIODevice::WriteOnly)) {
        const QString erro = aberto_->arquivo.errorString();
        aberto_.reset();
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, erro).toStdString());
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
    const QByteArray bytes = bytesDaLinha(linha);
    if (aberto_->arquivo.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(aberto_->caminho, aberto_->arquivo.errorString()).toStdString());
    ++sessao_.LinhaAtual;
}

void MotorGeracao::GravaRegistro(const LayoutRegistro& layout, const std::vector<QString>& valores)
{
    GravaLinha(montaLinha(layout, valores, dm_.Delimitador, sessao_.NomeArquivo));
}

bool MotorGeracao::ProximoRegistro()
{
    const bool ha = CdsAux().proximo();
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
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(aberto_->caminho, aberto_->arquivo.errorString()).toStdString());
    const QString caminho = aberto_->caminho;
    aberto_.reset();
    if (zipar_)
        nomesArquivos_ << caminho;

    LinhaArquivo linha;
    linha.arquivo = sessao_.NomeArquivo + QStringLiteral(".CSV");
    linha.tipoArquivo = tipoArquivo_;
    linha.caminho = caminho;
    linha.linhas = linhasGravadas();
    linha.data = relogio_().date();
    linha.bytes = QFileInfo(caminho).size();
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
    const RemittanceKind* tipo = tipoGeracao(p.tipo);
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
    // Stock items that share description and unit get their code appended, so
    // that every item of the items file has a description of its own. The
    // products are chosen first and changed afterwards, so that the change of
    // one does not hide its twin.
    try {
        db::ResultSet duplicados = conexao().query(QStringLiteral(
            "SELECT A.CadPro FROM CadEst A WHERE A.Disc1 IS NOT NULL AND EXISTS ("
            "SELECT 1 FROM CadEst B WHERE B.Disc1 IS NOT NULL "
            "AND SUBSTRING(B.Disc1 FROM 1 FOR 250) = SUBSTRING(A.Disc1 FROM 1 FOR 250) "
            "AND B.unid1 IS NOT DISTINCT FROM A.unid1 AND B.CadPro <> A.CadPro)"));
        QStringList codigos;
        while (duplicados.next())
            codigos << duplicados[0].toText();
        for (const QString& codigo : codigos)
            ExecutaComando(QStringLiteral("UPDATE CadEst SET Disc1 = SUBSTRING(Disc1 FROM 1 FOR 250) || ' - ' || CadPro WHERE CadPro = ?"),
                           {codigo});
    } catch (const db::DbError& e) {
        obs_->textoSql(QStringLiteral(" \n-- erro ignorado: ") + e.message());
    }
}

void MotorGeracao::salvaParametros(const ParametrosExecucao& p)
{
    ParametrosTCEMG ini;
    const QString caminho = ParametrosTCEMG::caminho(dm_.context());
    ini.load(caminho);
    ini.Municipio = p.indiceMunicipio;
    ini.Caminho = p.pasta;
    ini.Entidade = p.entidade;
    ini.Mes = p.mes;
    ini.TipoDoc = p.tipo;
    ini.TipoLRF = p.lrf;
    ini.ChLicitacao = p.naoExportarLicitacao;
    ini.save(caminho);
}

QString MotorGeracao::pastaLog() const
{
    return config::ResolvePasta(dm_.context(), QStringLiteral("D"));
}

std::optional<ResultadoExecucao> MotorGeracao::verifica(const ParametrosExecucao& p)
{
    if (!tipoGeracao(p.tipo))
        return recusa(QStringLiteral("Selecione pelo menos um Tipo de Geração."), QStringLiteral("tipo"));
    if (p.municipio.trimmed().isEmpty())
        return recusa(QStringLiteral("Escolha o Município!"), QStringLiteral("municipio"));
    if (p.pasta.trimmed().isEmpty())
        return recusa(QStringLiteral("Escolha o local onde será gravados os arquivos!"), QStringLiteral("pasta"));
    if (!QFileInfo(p.pasta).isDir())
        return recusa(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), QStringLiteral("pasta"), UserMessage::Icon::Warning);
    if (p.entidade.trimmed().isEmpty())
        return recusa(QStringLiteral("Escolha uma Entidade Contábil!"), QStringLiteral("entidade"));
    return std::nullopt;
}

std::optional<ResultadoExecucao> MotorGeracao::verificaPeriodo(const ParametrosExecucao& p)
{
    if (tipoGeracao(p.tipo)->exigeMes) {
        if (p.mes < 0 || p.mes >= itensMes().size())
            return recusa(QStringLiteral("Escolha o Mês de Referência!"), QStringLiteral("mes"));
        // Month 13 is the closing period of the trial balance; the monthly
        // follow-up has no such month.
        if (p.tipo == AcompanhamentoMensal && mesReferenciaDoIndice(p.mes) == QLatin1String("13"))
            return recusa(kMes13SoBalancete, QStringLiteral("mes"));
        return std::nullopt;
    }
    // Planning instruments: the LRF reports depend on the population.
    const Cliente cliente = dm_.CdsCliente();
    if (cliente.HABITANTES <= 0)
        return recusa(QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), QStringLiteral("entidade"));
    if (cliente.HABITANTES <= 49999) {
        if (tipoLrfDoIndice(p.lrf) == 0)
            return recusa(QStringLiteral("Selecione o Relatório LRF"), QStringLiteral("lrf"));
        sessao_.TipoLRF = tipoLrfDoIndice(p.lrf);
    }
    return std::nullopt;
}

void MotorGeracao::calculaSessao(const ParametrosExecucao& p)
{
    const Cliente cliente = dm_.CdsCliente();
    sessao_.AnoExercicio = cliente.MEXER;
    const std::optional<CodigoMunicipio> mun = interpretaMunicipio(p.municipio);
    sessao_.CodMunicipio = mun ? mun->codMunicipio : QString();
    sessao_.DataGeracao = DataGeracaoDe(relogio_());
    if (p.mes >= 0)
        sessao_.defineMesReferencia(mesReferenciaDoIndice(p.mes));
    sessao_.ChLicitacao = p.naoExportarLicitacao;
    sessao_.VbGerarEmAmbienteTeste = p.ambienteTeste;
    // The court's test CNPJ and CPF are settings of the installation.
    config::IniFile ini;
    ini.load(config::findFileNoCase(config::PastaConfiguracao(dm_.context(), QStringLiteral("KEPL.INI")), QStringLiteral("sicomgen.ini")));
    sessao_.VsCnpjMunicipioParaTeste = ini.value(QStringLiteral("SICOMGEN"), QStringLiteral("CnpjTeste"), sessao_.VsCnpjMunicipioParaTeste);
    sessao_.VsCpfParaTeste = ini.value(QStringLiteral("SICOMGEN"), QStringLiteral("CpfTeste"), sessao_.VsCpfParaTeste);
}

ResultadoExecucao MotorGeracao::executa(const ParametrosExecucao& p)
{
    // 1. Counters and lists of the previous run.
    log_.reset();
    linhas_.clear();
    nomesArquivos_.clear();
    feitos_ = 0;
    dm_.Delimitador = QStringLiteral(";");
    zipar_ = p.zipar;

    ResultadoExecucao r;
    try {
        // 2-5. Database preparation and the remembered choices, even when a check refuses the run.
        preparaBanco();
        if (p.salvaParametros)
            salvaParametros(p);

        // 6-8. Checks.
        if (auto recusada = verifica(p))
            return *recusada;
        const RemittanceKind& tipo = *tipoGeracao(p.tipo);

        bool numero = false;
        sessao_.CodEntidade = p.entidade.trimmed().toInt(&numero);
        if (!numero)
            return *recusa(QStringLiteral("Entidade Contábil inválida: ") + p.entidade, QStringLiteral("entidade"));
        {
            db::ResultSet ent = conexao().query(QStringLiteral("select * from tabempresa where empresa = ?"), {sessao_.CodEntidade});
            const bool ha = ent.next();
            sessao_.CnpjEntidade = ha ? SoNumeros(ent["CGC"].toText()) : QString();
            sessao_.EntidadeTipoUm = ha && ent["TIPO"].toText().trimmed() == QLatin1String("1");
            sessao_.CodOrgao = CodigoDoisDigitos(ha ? ent["CODAUDESP"].toText() : QString());
            sessao_.EdtOrgao = CodigoDoisDigitos(ha ? ent["CODIGO_ORG"].toText() : QString());
            sessao_.EdtUnidade = CodigoDoisDigitos(ha ? ent["COD_UNID"].toText() : QString());
        }
        if (auto recusada = verificaPeriodo(p))
            return *recusada;

        // 9-12. The run starts.
        cancelado_ = false;
        QString pasta = QDir::fromNativeSeparators(p.pasta);
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        r.arquivoLog = pastaLog() + kNomeArquivoLog;
        QDir().mkpath(pastaLog());
        QFile::remove(r.arquivoLog);
        salvaXml(r.arquivoLog, {});
        calculaSessao(p);
        montaChecklist(p);
        totalMarcados_ = int(std::count_if(checklist_.begin(), checklist_.end(), [](const auto& i) { return i.second; }));
        obs_->progressoGeral(0, totalMarcados_);

        const std::optional<CodigoMunicipio> mun = interpretaMunicipio(p.municipio);
        tipoArquivo_ = nomeBaseArquivo(p.tipo, mun ? mun->mun4 : QString(), sessao_.CodOrgao, sessao_.MesReferencia,
                                       sessao_.AnoExercicio, sessao_.VbGerarEmAmbienteTeste, sessao_.VsCodigoMunicioParaTeste,
                                       sessao_.VsCodOrgao1ParaTeste);

        // 13. The generators of the kind, in order.
        sessao_.PastaDestino = pasta + tipo.subpasta + QLatin1Char('/');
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
        // wrote nothing (the folder would only hold files of other runs).
        bool zipOk = false;
        if (!cancelado_ && !nadaGerado) {
            const ResultadoZip zip = compactaArquivosCsv(sessao_.PastaDestino, sessao_.PastaDestino + tipoArquivo_ + QStringLiteral(".ZIP"));
            zipOk = zip.ok;
            if (zip.ok)
                r.arquivoZip = zip.caminho;
            else
                obs_->textoSql(QStringLiteral(" \n-- ") + zip.erro);
        }

        // 16. The report, and the log on disk.
        r.totalErros = log_.totalErros();
        r.totalAdvertencias = log_.totalAdvertencias();
        if (cancelado_) {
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
        salvaXml(r.arquivoLog, log_.entradas());

        // 17. The CSV files go once they are safely in the archive.
        if (p.zipar && !cancelado_ && !nadaGerado) {
            if (zipOk) {
                for (const QString& f : nomesArquivos_)
                    QFile::remove(f);
            } else {
                obs_->mensagem(atencao(QStringLiteral("Não foi possível zipar os arquivos!!\nOs mesmos deverão ser zipados manualmente")));
            }
        }
        r.arquivos = linhas_;
        return r;
    } catch (const std::exception& e) {
        // A generator or the database failed: what was finished stays, the
        // file being written is dropped, the log is kept.
        descartaArquivoAberto();
        if (!r.arquivoLog.isEmpty())
            salvaXml(r.arquivoLog, log_.entradas());
        r.estado = ResultadoExecucao::Falhou;
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        const auto* ume = dynamic_cast<const UserMessageError*>(&e);
        if (ume && !ume->messages().empty())
            r.mensagem = ume->messages().front();
        else
            r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error,
                          dbe ? dbe->message() : QString::fromUtf8(e.what()), false};
        r.erroBanco = dbe != nullptr;
        r.totalErros = log_.totalErros();
        r.totalAdvertencias = log_.totalAdvertencias();
        r.arquivos = linhas_;
        return r;
    }
}

} // namespace sicom
