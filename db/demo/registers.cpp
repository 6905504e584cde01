// Registers of the demonstration municipality: entities and their people,
// suppliers, expense records, bank accounts, procurement, contracts, the
// goods catalogue and the multi-year plan.

#include "demo/model.h"

#include <map>

namespace sicom::demo {

namespace {

using detail::addBusinessDays;

// Name pools read through pickText; each array's size sets the bounds of the index draw, so
// editing a list changes which entry every later draw from it lands on.
const char* const kFirstNames[] = {
    "JOSÉ", "MARIA", "ANTÔNIO", "ANA", "JOÃO", "FRANCISCA", "CARLOS", "ANTÔNIA", "PAULO", "ADRIANA", "PEDRO",
    "JULIANA", "LUCAS", "MÁRCIA", "LUIZ", "FERNANDA", "MARCOS", "PATRÍCIA", "LUÍS", "ALINE", "GABRIEL", "SANDRA",
    "RAFAEL", "CAMILA", "DANIEL", "AMANDA", "MARCELO", "BRUNA", "BRUNO", "JÉSSICA", "EDUARDO", "LETÍCIA", "FELIPE",
    "JÚLIA", "RAIMUNDO", "LUCIANA", "RODRIGO", "VANESSA", "MANOEL", "MARIANA", "SEBASTIÃO", "GERALDA", "GERALDO",
    "CONCEIÇÃO", "WELLINGTON", "LÚCIA", "JOAQUIM", "APARECIDA", "VICENTE", "ROSÂNGELA", "SÉRGIO", "CLÁUDIA",
    "FÁBIO", "SIMONE", "ROGÉRIO", "TEREZINHA", "WAGNER", "ELIANE", "GUSTAVO", "DÉBORA"};

// Surnames serve both people and company names; personName re-draws a second surname until it
// differs from the first, so this list must keep at least two distinct entries or that loop cannot
// end.
const char* const kSurnames[] = {
    "SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES", "COSTA",
    "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA",
    "DIAS", "NASCIMENTO", "ANDRADE", "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO",
    "RAMOS", "GONÇALVES", "SANTANA", "TEIXEIRA", "ARAÚJO", "CASTRO", "BORGES", "CUNHA", "RESENDE", "FARIA",
    "QUEIROZ", "MAGALHÃES", "PIMENTA", "BRANDÃO", "CAMPOS", "FONSECA", "GUIMARÃES", "MEIRELES", "ASSUNÇÃO"};

// Street names get a drawn house number appended: 10 to 1999 for people in makePerson, 10 to 2500
// for suppliers in addSuppliers.
const char* const kStreets[] = {
    "RUA TIRADENTES", "RUA SANTOS DUMONT", "AVENIDA GETÚLIO VARGAS", "RUA SÃO JOSÉ", "RUA DOM PEDRO II",
    "RUA PRESIDENTE VARGAS", "AVENIDA JOÃO PINHEIRO", "RUA RUI BARBOSA", "RUA SETE DE SETEMBRO", "RUA DA CONCEIÇÃO",
    "PRAÇA DA MATRIZ", "RUA JOSÉ BONIFÁCIO", "RUA CORONEL JOAQUIM DE PAULA", "AVENIDA BRASIL", "RUA DAS FLORES"};

const char* const kDistricts[] = {
    "CENTRO", "SÃO JOSÉ", "SANTA LUZIA", "BOA VISTA", "JARDIM DAS ACÁCIAS", "VILA NOVA", "SÃO VICENTE",
    "NOSSA SENHORA APARECIDA", "BELA VISTA", "ALTO DA BOA VISTA"};

// ddd is the area code put in parentheses in a supplier's phone number; nome and cep are copied as
// they stand.
struct City { const char* nome; const char* cep; const char* ddd; };
// The home municipality fills three of the ten entries, so a supplier's city drawn in addSuppliers
// is the home city with chance 3 in 10, and each other city with chance 1 in 10.
const City kCities[] = {
    {"ABADIA DOS DOURADOS", "38540-000", "34"}, {"ABADIA DOS DOURADOS", "38540-000", "34"},
    {"ABADIA DOS DOURADOS", "38540-000", "34"}, {"COROMANDEL", "38550-000", "34"},
    {"MONTE CARMELO", "38500-000", "34"},        {"PATROCÍNIO", "38740-000", "34"},
    {"UBERLÂNDIA", "38400-000", "34"},           {"DOURADOQUARA", "38530-000", "34"},
    {"ESTRELA DO SUL", "38525-000", "34"},       {"BELO HORIZONTE", "30110-000", "31"}};

// Words combined with surnames in companyName to form trade names.
const char* const kTradeWords[] = {
    "DOURADOS", "TRIÂNGULO", "SÃO JOSÉ", "BOA VIAGEM", "PORTAL", "CENTRAL", "TREVO", "SANTA LUZIA", "PARANAÍBA",
    "ALVORADA", "PROGRESSO", "UNIÃO", "CERRADO", "HORIZONTE", "SERRA AZUL", "NOVA ERA", "MINAS", "ESTRELA",
    "PLANALTO", "VALE VERDE", "BOM JESUS", "PIONEIRO", "RIO CLARO", "SÃO BENTO"};

// Picks one entry of a fixed array by drawing an index with bounds 0 and N - 1 and decoding it
// from UTF-8; N comes from the array type, so only real arrays, not pointers, can be passed.
template <std::size_t N> QString pickText(Rng& rng, const char* const (&list)[N])
{
    return QString::fromUtf8(list[rng.between(0, N - 1)]);
}

// Builds n decimal digits with one draw each, so leading zeros stay: digits(rng, 3) can give
// "007". An n of zero or less gives an empty string.
QString digits(Rng& rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + int(rng.between(0, 9)));
    return s;
}

// The first surname is drawn before the first name, which fixes the order of generator draws; with
// chance 0.6 a second surname is added, re-drawn until it differs, so a doubled surname such as
// "SILVA SILVA" cannot occur.
QString personName(Rng& rng)
{
    const QString surname = pickText(rng, kSurnames);
    QString s = pickText(rng, kFirstNames) + QLatin1Char(' ') + surname;
    if (rng.chance(0.6)) {
        QString last = pickText(rng, kSurnames);
        while (last == surname)
            last = pickText(rng, kSurnames);
        s += QLatin1Char(' ') + last;
    }
    return s;
}

// Strips accents by decomposing to NFD, which splits "Ã" into "A" plus a combining tilde, then
// keeps only code units below 128: "SÃO JOSÉ" becomes "SAO JOSE". Characters with no ASCII base
// are dropped, not replaced.
QString ascii(QString s)
{
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : s)
        if (c.unicode() < 128)
            out += c;
    return out;
}

Person makePerson(Rng& rng, const QString& nome = {})
{
    Person p;
    p.nome = nome.isEmpty() ? personName(rng) : nome;
    // The CPF is cpfFromBase applied to nine random digits; addEntities later parses this string
    // to seed each person's parents.
    p.cpf = cpfFromBase(digits(rng, 9));
    p.rg = QStringLiteral("MG-") + digits(rng, 2) + QLatin1Char('.') + digits(rng, 3) + QLatin1Char('.') + digits(rng, 3);
    p.orgaoExp = QStringLiteral("SSP/MG");
    p.endereco = pickText(rng, kStreets) + QStringLiteral(", ") + QString::number(rng.between(10, 1999));
    p.bairro = pickText(rng, kDistricts);
    p.cep = QStringLiteral("38540-000");
    p.fone = QStringLiteral("(34) 9") + digits(rng, 4) + QLatin1Char('-') + digits(rng, 4);
    const QStringList parts = ascii(p.nome).toLower().split(QLatin1Char(' '));
    p.email = parts.first() + QLatin1Char('.') + parts.last() + QStringLiteral("@gmail.com");
    return p;
}

// Adds a draw between 0 and the day count from from to to, so either end can come out; equal dates
// give from.
QDate randomDate(Rng& rng, const QDate& from, const QDate& to)
{
    return from.addDays(rng.between(0, from.daysTo(to)));
}

// --------------------------------------------------------------- entities

void addEntities(Model& m, Rng& rng)
{
    // Every date range here except the fixed mandate hangs on y, so m.ano must be set before this
    // runs; the entity people are drawn first and in a fixed order, so reordering them changes who
    // gets which name and CPF.
    const int y = m.ano;
    m.municipio = QStringLiteral("ABADIA DOS DOURADOS");
    m.habitantes = 6704;

    Entity pm;
    pm.empresa = 1;
    pm.tipo = 1;
    pm.nome = QStringLiteral("PREFEITURA MUNICIPAL DE ABADIA DOS DOURADOS");
    // The CNPJ base is a two-digit prefix, six random digits and branch 0001, completed by
    // cnpjFromBase; the chamber below uses its own prefix but the same shape.
    pm.cgc = cnpjFromBase(QStringLiteral("18") + digits(rng, 6) + QStringLiteral("0001"));
    pm.endereco = QStringLiteral("PRAÇA DA MATRIZ, 100");
    pm.bairro = QStringLiteral("CENTRO");
    pm.cep = QStringLiteral("38540-000");
    pm.fone = QStringLiteral("(34) 3847-1100");
    pm.email = QStringLiteral("contabilidade@abadiadosdourados.mg.gov.br");
    pm.codAudesp = QStringLiteral("02");
    pm.codigoOrg = QStringLiteral("02");
    pm.codUnid = QStringLiteral("01");
    pm.gestor = makePerson(rng);
    pm.ordenador = makePerson(rng);
    pm.contador = makePerson(rng);
    pm.tesoureiro = makePerson(rng);
    pm.cargoGestor = QStringLiteral("PREFEITO MUNICIPAL");
    pm.cargoOrdenador = QStringLiteral("SECRETÁRIO MUNICIPAL DE FAZENDA");
    pm.crcContador = QStringLiteral("MG0") + digits(rng, 5);

    Entity cm;
    cm.empresa = 2;
    cm.tipo = 2;
    cm.nome = QStringLiteral("CÂMARA MUNICIPAL DE ABADIA DOS DOURADOS");
    cm.cgc = cnpjFromBase(QStringLiteral("01") + digits(rng, 6) + QStringLiteral("0001"));
    cm.endereco = QStringLiteral("RUA TIRADENTES, 45");
    cm.bairro = QStringLiteral("CENTRO");
    cm.cep = QStringLiteral("38540-000");
    cm.fone = QStringLiteral("(34) 3847-1200");
    // No e-mail: the organ file of the chamber reports it.
    cm.codAudesp = QStringLiteral("01");
    cm.codigoOrg = QStringLiteral("01");
    cm.codUnid = QStringLiteral("01");
    cm.gestor = makePerson(rng);
    // The chamber's president is also its authoriser: ordenador is a copy of gestor, with the same
    // name and CPF.
    cm.ordenador = cm.gestor;
    cm.contador = makePerson(rng);
    cm.tesoureiro = makePerson(rng);
    cm.cargoGestor = QStringLiteral("PRESIDENTE DA CÂMARA MUNICIPAL");
    cm.cargoOrdenador = cm.cargoGestor;
    cm.crcContador = QStringLiteral("MG0") + digits(rng, 5);

    // Parents' names and the person groups of the entities registry. The
    // parents are drawn from a generator of their own, so that the rest of
    // the demonstration does not change with them.
    for (Person* p : {&pm.gestor, &pm.ordenador, &pm.contador, &pm.tesoureiro, &cm.gestor, &cm.ordenador, &cm.contador,
                      &cm.tesoureiro}) {
        // The seed is the first eleven characters of the CPF with dots removed, read as an
        // unsigned number, so one CPF yields the same parents on every run; the chamber's gestor
        // and ordenador share a CPF and so get identical filiação.
        Rng parents(std::uint32_t(p->cpf.left(11).remove(QLatin1Char('.')).toUInt()));
        // The first parent is a full random name; the second is a random first name followed by
        // the person's own last word, so "ANA LIMA COSTA" gets a second parent ending in "COSTA".
        const QString surname = p->nome.section(QLatin1Char(' '), -1);
        p->filiacao = personName(parents) + QStringLiteral(" E ") + pickText(parents, kFirstNames) + QLatin1Char(' ') + surname;
    }
    pm.matrOrdenador = QStringLiteral("001025");
    cm.matrOrdenador = QStringLiteral("000317");
    // Both year bounds are shared by the group loop; only the chamber's treasurer and finance
    // groups start later, on 23 February.
    const QDate inicioAno(y, 1, 1), fimAno(y, 12, 31);
    for (Entity* e : {&pm, &cm}) {
        const bool prefeitura = e->empresa == 1;
        // Manager and authority groups are the same person and cargo over the fixed mandate; only
        // the treasurer, authoriser and finance groups differ between the two entities.
        e->grupoGestor = {e->gestor, e->cargoGestor, QDate(2013, 1, 1), QDate(2016, 12, 31)};
        e->grupoAutoridade = {e->gestor, e->cargoGestor, QDate(2013, 1, 1), QDate(2016, 12, 31)};
        e->grupoContador = {e->contador, QStringLiteral("CONTADOR"), inicioAno, fimAno};
        // The chamber's treasurer takes office on 23 February, matching its responsible record and
        // payment period below, while its authoriser group runs to the end of the following year.
        e->grupoTesoureiro = {e->tesoureiro, prefeitura ? QStringLiteral("TESOUREIRO") : QStringLiteral("DIRETOR FINANCEIRO"),
                              prefeitura ? inicioAno : QDate(y, 2, 23), fimAno};
        e->grupoOrdenador = {e->ordenador, e->cargoOrdenador, inicioAno, prefeitura ? fimAno : QDate(y + 1, 12, 31)};
        // The prefeitura's finance secretary is its secretary of finance (the
        // authoriser); the chamber's, its financial director.
        e->grupoFinancas = prefeitura ? EntityPerson{e->ordenador, e->cargoOrdenador, inicioAno, fimAno}
                                      : EntityPerson{e->tesoureiro, QStringLiteral("DIRETOR FINANCEIRO"), QDate(y, 2, 23), fimAno};
    }

    // Three people outside the entity records: the prefeitura's internal controller, the chamber's
    // treasurer before 23 February and its administrative director; they are drawn after the
    // entity people, so the draws above are unaffected by them.
    const Person controlador = makePerson(rng);
    const Person tesoureiroAnterior = makePerson(rng);
    const Person diretor = makePerson(rng);

    const QDate mandatoIni(2013, 1, 1), mandatoFim(2016, 12, 31), anoIni(y, 1, 1), anoFim(y, 12, 31);
    // Each responsible takes a code one past the current count, 1 to 9 in call order on an empty
    // model. Only accountants pass a CRC, and the CRC state is set only when a CRC is given.
    auto resp = [&](int empresa, const char* tipo, const Person& p, const QString& cargo, const QDate& ini,
                    const QDate& fim, const QString& crc = {}) {
        Responsible r;
        r.empresa = empresa;
        r.codigo = int(m.responsibles.size()) + 1;
        r.tipoRelat = QString::fromUtf8(tipo);
        r.p = p;
        r.cargo = cargo;
        r.crc = crc;
        r.ufCrc = crc.isEmpty() ? QString() : QStringLiteral("MG");
        r.provimento = QStringLiteral("CARGO COMISSÃO");
        r.inicio = ini;
        r.fim = fim;
        m.responsibles.push_back(r);
    };
    // The prefeitura's manager keeps the mandate dates; its other responsibles cover only the
    // fiscal year.
    resp(1, "GESTOR", pm.gestor, pm.cargoGestor, mandatoIni, mandatoFim);
    resp(1, "ORDENADOR", pm.ordenador, pm.cargoOrdenador, anoIni, anoFim);
    resp(1, "CONTADOR", pm.contador, QStringLiteral("CONTADOR"), anoIni, anoFim, pm.crcContador);
    resp(1, "CONTROLE INTERNO", controlador, QStringLiteral("CONTROLADOR INTERNO"), anoIni, anoFim);
    resp(1, "TESOUREIRO", pm.tesoureiro, QStringLiteral("TESOUREIRO"), anoIni, anoFim);
    // The chamber has no internal control registered, and its accountant
    // (a contracted professional) is not a registered supplier.
    resp(2, "GESTOR", cm.gestor, cm.cargoGestor, anoIni, QDate(y + 1, 12, 31));
    resp(2, "ORDENADOR", cm.ordenador, cm.cargoOrdenador, anoIni, QDate(y + 1, 12, 31));
    resp(2, "CONTADOR", cm.contador, QStringLiteral("CONTADOR"), anoIni, anoFim, cm.crcContador);
    // This acts on the record just pushed, so it has to stay right after the chamber's CONTADOR
    // call.
    m.responsibles.back().provimento = QStringLiteral("TERC. PESSOA FISICA");
    resp(2, "TESOUREIRO", cm.tesoureiro, QStringLiteral("DIRETOR FINANCEIRO"), QDate(y, 2, 23), anoFim);

    // Authorisers by period: commitment, liquidation, payment. The
    // chamber's payments between 14 and 22 February have no authoriser.
    auto period = [&](int empresa, const char* op, const Person& p, const QString& cargo, const QDate& ini,
                      const QDate& fim) {
        // codper runs one past the current count, 1 to 7 on an empty model; the CPF and name are
        // copied from the Person at call time, so the period does not follow later edits to it.
        AuthPeriod a;
        a.codper = int(m.periods.size()) + 1;
        a.empresa = empresa;
        a.operacao = QString::fromUtf8(op);
        a.cpf = p.cpf;
        a.nome = p.nome;
        a.cargo = cargo;
        a.inicio = ini;
        a.fim = fim;
        m.periods.push_back(a);
    };
    period(1, "1", pm.gestor, pm.cargoGestor, mandatoIni, mandatoFim);
    period(1, "2", pm.ordenador, pm.cargoOrdenador, anoIni, anoFim);
    period(1, "3", pm.tesoureiro, QStringLiteral("TESOUREIRO"), anoIni, anoFim);
    period(2, "1", cm.gestor, cm.cargoGestor, anoIni, QDate(y + 1, 12, 31));
    // The chamber's liquidation authoriser is the administrative director, who has no responsible
    // record and no supplier entry.
    period(2, "2", diretor, QStringLiteral("DIRETOR ADMINISTRATIVO"), anoIni, anoFim);
    period(2, "3", tesoureiroAnterior, QStringLiteral("DIRETOR FINANCEIRO"), anoIni, QDate(y, 2, 13));
    period(2, "3", cm.tesoureiro, QStringLiteral("DIRETOR FINANCEIRO"), QDate(y, 2, 23), anoFim);

    // The entities are copied into the model only after the filiação and group loops, which wrote
    // through pointers to these locals.
    m.entities = {pm, cm};

    // People who are also registered as natural-person creditors: all but
    // the chamber's accountant and administrative director.
    for (const Person& p : {pm.gestor, pm.ordenador, pm.contador, controlador, pm.tesoureiro, cm.gestor,
                            tesoureiroAnterior, cm.tesoureiro}) {
        // Person suppliers carry type "02", the CPF as document and the person's own address, but
        // the model's municipality as city; their registration falls between 2009 and the end of
        // the previous year, so none counts as new in the quarter.
        Supplier s;
        s.nome = p.nome;
        s.codtip = QStringLiteral("02");
        s.insmf = p.cpf;
        s.endereco = p.endereco;
        s.bairro = p.bairro;
        s.cidade = m.municipio;
        s.uf = QStringLiteral("MG");
        s.cep = p.cep;
        s.fone = p.fone;
        s.email = p.email;
        s.dtInserir = randomDate(rng, QDate(2009, 1, 1), QDate(y - 1, 12, 31));
        // The Responsavel kind lets addSuppliers tell these people apart from drawn natural
        // persons when it picks the duplicate.
        s.kind = SupplierKind::Responsavel;
        m.suppliers.push_back(s);
    }
}

// -------------------------------------------------------------- suppliers

QString companyName(Rng& rng, SupplierKind k)
{
    // All three words are drawn before the switch whatever the kind, so every call spends the same
    // draws apart from one's choice and the district drawn for social entities.
    const QString w = pickText(rng, kTradeWords), s = pickText(rng, kSurnames), s2 = pickText(rng, kSurnames);
    // one copies the options into a vector and lets the generator pick one of them.
    auto one = [&](std::initializer_list<QString> options) {
        const std::vector<QString> v(options);
        return rng.pick(v);
    };
    switch (k) {
    case SupplierKind::Posto:
        return one({QStringLiteral("AUTO POSTO ") + w + QStringLiteral(" LTDA"),
                    QStringLiteral("POSTO DE COMBUSTÍVEIS ") + s + QStringLiteral(" LTDA - EPP")});
    case SupplierKind::Alimentos:
        return one({QStringLiteral("SUPERMERCADO ") + w + QStringLiteral(" LTDA - ME"),
                    QStringLiteral("DISTRIBUIDORA DE ALIMENTOS ") + s + QStringLiteral(" LTDA"),
                    QStringLiteral("HORTIFRUTI ") + w + QStringLiteral(" EIRELI - ME")});
    case SupplierKind::Farma:
        return one({s + QStringLiteral(" DISTRIBUIDORA DE MEDICAMENTOS LTDA"),
                    QStringLiteral("FARMÁCIA ") + w + QStringLiteral(" LTDA - ME"),
                    QStringLiteral("COMERCIAL HOSPITALAR ") + w + QStringLiteral(" LTDA")});
    case SupplierKind::Papelaria:
        return one({QStringLiteral("PAPELARIA ") + w + QStringLiteral(" LTDA - ME"),
                    s + QStringLiteral(" & ") + s2 + QStringLiteral(" MATERIAIS DE ESCRITÓRIO LTDA")});
    case SupplierKind::Construcao:
        return one({QStringLiteral("DEPÓSITO DE MATERIAIS DE CONSTRUÇÃO ") + w + QStringLiteral(" LTDA"),
                    QStringLiteral("CASA DO CONSTRUTOR ") + s + QStringLiteral(" LTDA - EPP")});
    case SupplierKind::Consultoria:
        return one({s + QStringLiteral(" ASSESSORIA E CONSULTORIA LTDA"),
                    s + QStringLiteral(" & ") + s2 + QStringLiteral(" ADVOGADOS ASSOCIADOS"),
                    w + QStringLiteral(" SISTEMAS DE INFORMÁTICA LTDA")});
    case SupplierKind::Construtora:
        return one({QStringLiteral("CONSTRUTORA ") + w + QStringLiteral(" LTDA"),
                    s + QStringLiteral(" ENGENHARIA E CONSTRUÇÕES LTDA"),
                    QStringLiteral("TERRAPLENAGEM ") + s + QStringLiteral(" LTDA - ME")});
    case SupplierKind::Oficina:
        return one({QStringLiteral("AUTO MECÂNICA ") + w + QStringLiteral(" LTDA - ME"),
                    s + QStringLiteral(" PEÇAS E SERVIÇOS AUTOMOTIVOS LTDA"),
                    QStringLiteral("RETÍFICA ") + w + QStringLiteral(" LTDA")});
    case SupplierKind::Energia:
        // Energy, bank, INSS and payroll names are fixed, so every supplier of those kinds gets
        // the same name.
        return QStringLiteral("COMPANHIA DE ENERGIA DO ALTO PARANAÍBA S.A.");
    case SupplierKind::Telecom:
        return one({QStringLiteral("TELEFONIA CENTRO-OESTE S.A."),
                    w + QStringLiteral(" NET PROVEDOR DE INTERNET LTDA - ME")});
    case SupplierKind::Informatica:
        return one({w + QStringLiteral(" INFORMÁTICA LTDA - ME"),
                    s + QStringLiteral(" COMÉRCIO DE EQUIPAMENTOS ELETRÔNICOS LTDA")});
    case SupplierKind::Moveis:
        return one({s + QStringLiteral(" MÓVEIS E DECORAÇÕES LTDA"), QStringLiteral("MÓVEIS ") + w + QStringLiteral(" EIRELI - ME")});
    case SupplierKind::EntidadeSocial:
        return one({QStringLiteral("ASSOCIAÇÃO DE PAIS E AMIGOS DOS EXCEPCIONAIS DE ABADIA DOS DOURADOS"),
                    QStringLiteral("HOSPITAL E MATERNIDADE SÃO VICENTE DE PAULO"),
                    QStringLiteral("LAR DOS IDOSOS SÃO FRANCISCO DE ASSIS"),
                    QStringLiteral("ASSOCIAÇÃO COMUNITÁRIA DO BAIRRO ") + pickText(rng, kDistricts)});
    case SupplierKind::Banco:
        return QStringLiteral("BANCO DE DESENVOLVIMENTO REGIONAL S.A.");
    case SupplierKind::Inss:
        return QStringLiteral("INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS");
    case SupplierKind::Folha:
        return QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES");
    // Prestador, Servidor, Locador, Responsavel and any kind without a case get a person's name.
    default:
        return personName(rng);
    }
}

// Appends the drawn suppliers after the entity people, numbers all of them by position, then
// plants the fixed document problems and one duplicate person; it reads m.ano and expects
// m.suppliers to hold only the people from addEntities.
void addSuppliers(Model& m, Rng& rng, int escala)
{
    // base is the count at escala 1; kinds that scale gain base / 3 per extra escala step in
    // integer arithmetic.
    struct Quota { SupplierKind kind; int base; bool scales; };
    const Quota quotas[] = {
        {SupplierKind::Folha, 1, false},       {SupplierKind::Inss, 1, false},         {SupplierKind::Energia, 1, false},
        {SupplierKind::Banco, 1, false},       {SupplierKind::Telecom, 2, false},      {SupplierKind::EntidadeSocial, 4, false},
        {SupplierKind::Posto, 4, true},        {SupplierKind::Alimentos, 6, true},     {SupplierKind::Farma, 5, true},
        {SupplierKind::Papelaria, 5, true},    {SupplierKind::Construcao, 6, true},    {SupplierKind::Consultoria, 8, true},
        {SupplierKind::Construtora, 8, true},  {SupplierKind::Oficina, 6, true},       {SupplierKind::Informatica, 4, true},
        {SupplierKind::Moveis, 3, true},       {SupplierKind::Prestador, 40, true},    {SupplierKind::Servidor, 30, true},
        {SupplierKind::Locador, 4, true},
    };
    // kinds holds one entry per supplier to create, grouped by quota until the shuffle below, a
    // Fisher-Yates pass that swaps each slot with one drawn from the slots before it.
    std::vector<SupplierKind> kinds;
    for (const Quota& q : quotas) {
        // Example: Prestador at escala 4 gives 40 + 40 * 3 / 3 = 80; Papelaria at escala 2 gives 5
        // + 5 / 3 = 6. Fixed kinds keep their base whatever escala is.
        const int n = q.scales ? q.base + q.base * (escala - 1) / 3 : q.base;
        for (int i = 0; i < n; ++i)
            kinds.push_back(q.kind);
    }
    // Interleave the kinds so that codes do not come in blocks.
    for (std::size_t i = kinds.size(); i > 1; --i)
        std::swap(kinds[i - 1], kinds[std::size_t(rng.between(0, std::int64_t(i) - 1))]);
    // The suppliers kept with a bad document (badDocumentSuppliers) get
    // fixed codes; move a supplier of the wanted kind to each of them.
    const std::size_t first = m.suppliers.size() + 1;   // code of kinds[0]
    // These four codes must equal badDocumentSuppliers(). With the eight entity people already
    // listed, first is 9, so code 17 is kinds[8], 42 is kinds[33], 58 is kinds[49] and 73 is
    // kinds[64].
    const std::pair<int, SupplierKind> placed[] = {{17, SupplierKind::Prestador}, {42, SupplierKind::Papelaria},
                                                   {58, SupplierKind::Oficina}, {73, SupplierKind::Servidor}};
    for (const auto& [code, kind] : placed) {
        const std::size_t at = std::size_t(code) - first;
        // Searches from the end for an entry of the wanted kind other than the target slot and
        // swaps it in; if none is found the slot keeps the kind it had.
        for (std::size_t j = kinds.size(); j-- > 0;)
            if (kinds[j] == kind && j != at) {
                std::swap(kinds[j], kinds[at]);
                break;
            }
    }

    const int y = m.ano;
    const QDate yearStart(y, 1, 1), quarterEnd(y, 3, 31);
    // Moving the list out leaves m.suppliers empty until the final assignment; the entity people
    // stay at the front and so keep the lowest codes.
    std::vector<Supplier> out = std::move(m.suppliers);   // the people registered above come first
    for (SupplierKind k : kinds) {
        Supplier s;
        s.kind = k;
        // Providers, servants and landlords are natural persons with type "02" and a CPF; payroll
        // is type "03" with no document; every other kind is a company, type "01", whose CNPJ is
        // eight random digits and branch 0001.
        const bool natural = k == SupplierKind::Prestador || k == SupplierKind::Servidor || k == SupplierKind::Locador;
        s.nome = companyName(rng, k);
        if (k == SupplierKind::Folha) {
            s.codtip = QStringLiteral("03");
        } else if (natural) {
            s.codtip = QStringLiteral("02");
            s.insmf = cpfFromBase(digits(rng, 9));
        } else {
            s.codtip = QStringLiteral("01");
            s.insmf = cnpjFromBase(digits(rng, 8) + QStringLiteral("0001"));
        }
        const City& c = kCities[rng.between(0, std::size(kCities) - 1)];
        s.cidade = QString::fromUtf8(c.nome);
        s.uf = QStringLiteral("MG");
        s.cep = QString::fromUtf8(c.cep);
        s.endereco = pickText(rng, kStreets) + QStringLiteral(", ") + QString::number(rng.between(10, 2500));
        s.bairro = pickText(rng, kDistricts);
        // The phone takes the drawn city's area code and an eight-digit number starting with 3.
        s.fone = QStringLiteral("(") + QString::fromUtf8(c.ddd) + QStringLiteral(") 3") + digits(rng, 3) +
                 QLatin1Char('-') + digits(rng, 4);
        if (!natural && rng.chance(0.7))
            s.email = QStringLiteral("contato@") + ascii(s.nome.section(QLatin1Char(' '), 0, 0)).toLower() +
                      QString::number(rng.between(1, 99)) + QStringLiteral(".com.br");
        // Most suppliers come from earlier years; some are registered or
        // changed during the quarter (the persons file reports them).
        const bool fixed = k == SupplierKind::Folha || k == SupplierKind::Inss || k == SupplierKind::Energia ||
                           k == SupplierKind::Banco;
        // Recent registrations fall between 2 January and 21 March, ten days before the quarter
        // ends; the rest lie between 2008 and the end of the previous year. Energy, bank, INSS and
        // payroll are always old.
        if (!fixed && rng.chance(0.15))
            s.dtInserir = randomDate(rng, yearStart.addDays(1), quarterEnd.addDays(-10));
        else
            s.dtInserir = randomDate(rng, QDate(2008, 1, 1), QDate(y - 1, 12, 31));
        // A single draw picks the change date: below 0.12 a change inside the quarter, never
        // before registration; from 0.12 to 0.40 a change in an earlier year, only for suppliers
        // registered before m.ano; otherwise no change date.
        const double change = rng.unit();
        if (change < 0.12)
            s.dtAlterar = randomDate(rng, std::max(s.dtInserir, yearStart), quarterEnd);
        else if (change < 0.40 && s.dtInserir.year() < y)
            s.dtAlterar = randomDate(rng, s.dtInserir, QDate(y - 1, 12, 31));
        out.push_back(s);
    }
    // Codes are positions plus one, so out[i] has codif i + 1; the at lambda and the twin lookup
    // below rely on this.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].codif = QString::number(i + 1);

    // Registration problems kept on purpose (see badDocumentSuppliers):
    // wrong check digits on two CPFs and a CNPJ, a company without CNPJ.
    auto spoil = [](QString doc) {
        // spoil raises the last character by one as a digit, wrapping 9 to 0: a document ending in
        // 4 ends in 5, which breaks its check digit.
        const int last = doc.size() - 1;
        doc[last] = QChar(u'0' + (doc[last].digitValue() + 1) % 10);
        return doc;
    };
    auto at = [&](int code) -> Supplier& { return out[std::size_t(code - 1)]; };
    // The kinds placed earlier decide which document each code holds: 17 (Prestador) and 73
    // (Servidor) hold CPFs, 42 (Papelaria) a CNPJ, and 58 (Oficina) loses its CNPJ. Code 73 is
    // also dated 9 February so it falls inside the quarter.
    at(17).insmf = spoil(at(17).insmf);
    at(42).insmf = spoil(at(42).insmf);
    at(58).insmf.clear();
    at(73).insmf = spoil(at(73).insmf);
    at(73).dtInserir = QDate(y, 2, 9);

    // One person registered twice in the quarter under two codes.
    Supplier twin = out[std::size_t(rng.between(20, 60))];
    while (twin.codtip != QLatin1String("02") || twin.kind == SupplierKind::Responsavel ||
           badDocumentSuppliers().contains(twin.codif))
        twin = out[std::size_t(rng.between(20, std::int64_t(out.size()) - 1))];
    // The original is dated 4 March and the copy 5 March, both inside the quarter; the copy drops
    // its change date and takes the code size + 1, which keeps codif equal to position plus one
    // after the push.
    out[std::size_t(twin.codif.toInt() - 1)].dtInserir = QDate(y, 3, 4);
    twin.dtInserir = QDate(y, 3, 5);
    twin.dtAlterar = QDate();
    twin.codif = QString::number(out.size() + 1);
    out.push_back(twin);

    // The bank was registered before the dates were kept: it has none, and
    // the suppliers screen is where they get filled in.
    for (Supplier& s : out)
        if (s.kind == SupplierKind::Banco)
            s.dtInserir = s.dtAlterar = QDate();

    // Handing the list back completes m.suppliers; addProcurement groups it by kind and reads
    // dtInserir, so it has to run after this.
    m.suppliers = std::move(out);
}

// ------------------------------------------------------ budget and accounts

struct UnitDef { const char* orgao; const char* unidade; const char* nome; const char* curto; };
// Organ "01" is the chamber and "02" the prefeitura; each organ and unit pair matches an "OO.UU"
// string of kFichas, and curto becomes the ficha's short unit name.
const UnitDef kUnits[] = {
    {"01", "01", "CÂMARA MUNICIPAL", "CÂMARA MUNICIPAL"},
    {"02", "01", "GABINETE DO PREFEITO", "GABINETE DO PREFEITO"},
    {"02", "02", "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO", "SECRETARIA DE ADMINISTRAÇÃO"},
    {"02", "03", "SECRETARIA MUNICIPAL DE FAZENDA", "SECRETARIA DE FAZENDA"},
    {"02", "04", "SECRETARIA MUNICIPAL DE EDUCAÇÃO", "SECRETARIA DE EDUCAÇÃO"},
    {"02", "05", "FUNDO MUNICIPAL DE SAÚDE", "SECRETARIA DE SAÚDE"},
    {"02", "06", "SECRETARIA MUNICIPAL DE OBRAS E SERVIÇOS URBANOS", "SECRETARIA DE OBRAS"},
    {"02", "07", "SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL", "SECRETARIA DE ASSISTÊNCIA SOCIAL"},
    {"02", "08", "SECRETARIA MUNICIPAL DE AGRICULTURA E MEIO AMBIENTE", "SECRETARIA DE AGRICULTURA"},
};

// fonte packs group and code as group * 100 + code, so 118 is group 1 with code 18.
struct FichaDef {
    int empresa;
    const char* unidade;   // "OO.UU"
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* projativ;
    const char* natureza;  // "c.g.mm.ee"
    int fonte;             // 0: none
    int weight;            // 0: monthly global commitment
};
// addBudget numbers these rows from 1 in table order, so inserting a row renumbers every later
// ficha. The weight 0 rows are exactly the elements 11, 13 and 71, whose amounts come from a
// monthly figure.
const FichaDef kFichas[] = {
    {1, "02.01", "04", "122", "0002", "2002", "3.1.90.11", 100, 0},
    {1, "02.01", "04", "122", "0002", "2002", "3.1.90.13", 100, 0},
    {1, "02.01", "04", "122", "0002", "2002", "3.3.90.14", 100, 3},
    {1, "02.01", "04", "122", "0002", "2002", "3.3.90.30", 100, 5},
    {1, "02.01", "04", "122", "0002", "2002", "3.3.90.39", 100, 5},
    {1, "02.02", "04", "122", "0003", "2003", "3.1.90.11", 100, 0},
    {1, "02.02", "04", "122", "0003", "2003", "3.1.90.13", 100, 0},
    {1, "02.02", "04", "122", "0003", "2003", "3.3.90.30", 100, 8},
    {1, "02.02", "04", "122", "0003", "2003", "3.3.90.36", 100, 3},
    {1, "02.02", "04", "122", "0003", "2003", "3.3.90.39", 100, 10},
    {1, "02.02", "04", "122", "0003", "2003", "4.4.90.52", 100, 2},
    {1, "02.03", "04", "123", "0004", "2004", "3.1.90.11", 100, 0},
    {1, "02.03", "04", "123", "0004", "2004", "3.3.90.30", 100, 3},
    {1, "02.03", "04", "123", "0004", "2004", "3.3.90.39", 100, 5},
    {1, "02.03", "28", "843", "0000", "0001", "4.6.90.71", 100, 0},
    {1, "02.04", "12", "361", "0005", "2005", "3.1.90.11", 118, 0},
    {1, "02.04", "12", "361", "0005", "2005", "3.1.90.11", 101, 0},
    {1, "02.04", "12", "361", "0005", "2005", "3.1.90.13", 101, 0},
    {1, "02.04", "12", "361", "0005", "2005", "3.3.90.30", 101, 10},
    {1, "02.04", "12", "361", "0005", "2005", "3.3.90.36", 101, 3},
    {1, "02.04", "12", "361", "0005", "2005", "3.3.90.39", 101, 8},
    {1, "02.04", "12", "361", "0005", "2005", "3.3.90.39", 119, 4},
    {1, "02.04", "12", "306", "0006", "2006", "3.3.90.30", 122, 6},
    {1, "02.04", "12", "306", "0006", "2006", "3.3.90.30", 101, 4},
    {1, "02.04", "12", "365", "0007", "2007", "3.1.90.11", 119, 0},
    {1, "02.04", "12", "365", "0007", "2007", "3.3.90.30", 101, 4},
    {1, "02.04", "12", "361", "0005", "1001", "4.4.90.51", 101, 2},
    {1, "02.04", "12", "361", "0005", "1001", "4.4.90.52", 122, 1},
    {1, "02.05", "10", "301", "0008", "2008", "3.1.90.11", 102, 0},
    {1, "02.05", "10", "301", "0008", "2008", "3.1.90.11", 148, 0},
    {1, "02.05", "10", "301", "0008", "2008", "3.1.90.13", 102, 0},
    {1, "02.05", "10", "301", "0008", "2008", "3.3.90.30", 102, 10},
    {1, "02.05", "10", "301", "0008", "2008", "3.3.90.30", 148, 5},
    {1, "02.05", "10", "301", "0008", "2008", "3.3.90.36", 102, 4},
    {1, "02.05", "10", "301", "0008", "2008", "3.3.90.39", 148, 6},
    {1, "02.05", "10", "302", "0009", "2009", "3.3.90.39", 149, 6},
    {1, "02.05", "10", "302", "0009", "2009", "3.3.50.43", 102, 2},
    {1, "02.05", "10", "301", "0008", "1002", "4.4.90.52", 155, 1},
    {1, "02.06", "15", "451", "0010", "2010", "3.1.90.11", 100, 0},
    {1, "02.06", "15", "451", "0010", "2010", "3.3.90.30", 100, 10},
    {1, "02.06", "15", "451", "0010", "2010", "3.3.90.39", 100, 8},
    {1, "02.06", "15", "451", "0010", "1003", "4.4.90.51", 100, 2},
    {1, "02.06", "15", "451", "0010", "1003", "4.4.90.51", 124, 1},
    {1, "02.06", "26", "782", "0011", "2011", "3.3.90.30", 100, 6},
    {1, "02.06", "26", "782", "0011", "2011", "3.3.90.39", 100, 4},
    {1, "02.07", "08", "244", "0012", "2012", "3.1.90.11", 100, 0},
    {1, "02.07", "08", "244", "0012", "2012", "3.3.90.30", 129, 4},
    {1, "02.07", "08", "244", "0012", "2012", "3.3.90.39", 129, 3},
    {1, "02.07", "08", "244", "0012", "2012", "3.3.50.43", 100, 2},
    {1, "02.08", "20", "606", "0013", "2013", "3.3.90.30", 100, 3},
    // An allocation whose source of funds was never filled in.
    {1, "02.08", "20", "606", "0013", "2013", "3.3.90.39", 0, 1},
    {2, "01.01", "01", "031", "0001", "2001", "3.1.90.11", 100, 0},
    {2, "01.01", "01", "031", "0001", "2001", "3.1.90.13", 100, 0},
    {2, "01.01", "01", "031", "0001", "2001", "3.3.90.14", 100, 3},
    {2, "01.01", "01", "031", "0001", "2001", "3.3.90.30", 100, 6},
    {2, "01.01", "01", "031", "0001", "2001", "3.3.90.36", 100, 2},
    {2, "01.01", "01", "031", "0001", "2001", "3.3.90.39", 100, 8},
    {2, "01.01", "01", "031", "0001", "2001", "4.4.90.52", 100, 1},
};

// Finds the unit by its "OO.UU" string; a string matching no row falls back to the first row, the
// chamber, rather than failing.
const UnitDef& unitOf(const QString& code)
{
    for (const UnitDef& u : kUnits)
        if (code == QString::fromUtf8(u.orgao) + QLatin1Char('.') + QString::fromUtf8(u.unidade))
            return u;
    return kUnits[0];
}

// Each code is split on dots into five parts, pushed in order with its description and the S or A
// flag of the third column; every code here has exactly five parts, which the indexing needs.
void addNatures(Model& m)
{
    // Elements with sub-elements are synthetic at the element level ("00").
    const char* const rows[][3] = {
        {"3.1.90.11.00", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", "S"},
        {"3.1.90.11.01", "VENCIMENTOS E SALÁRIOS", "A"},
        {"3.1.90.11.33", "FÉRIAS - ABONO CONSTITUCIONAL", "A"},
        {"3.1.90.13.00", "OBRIGAÇÕES PATRONAIS", "S"},
        {"3.1.90.13.02", "CONTRIBUIÇÕES PATRONAIS - INSS", "A"},
        {"3.1.90.92.00", "DESPESAS DE EXERCÍCIOS ANTERIORES", "A"},
        {"3.3.90.14.00", "DIÁRIAS - CIVIL", "S"},
        {"3.3.90.14.14", "DIÁRIAS NO PAÍS", "A"},
        {"3.3.90.30.00", "MATERIAL DE CONSUMO", "S"},
        {"3.3.90.30.01", "COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS", "A"},
        {"3.3.90.30.07", "GÊNEROS DE ALIMENTAÇÃO", "A"},
        {"3.3.90.30.09", "MATERIAL FARMACOLÓGICO", "A"},
        {"3.3.90.30.16", "MATERIAL DE EXPEDIENTE", "A"},
        {"3.3.90.30.24", "MATERIAL PARA MANUTENÇÃO DE BENS IMÓVEIS", "A"},
        {"3.3.90.36.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA", "S"},
        {"3.3.90.36.06", "SERVIÇOS TÉCNICOS PROFISSIONAIS", "A"},
        {"3.3.90.36.15", "LOCAÇÃO DE IMÓVEIS", "A"},
        {"3.3.90.39.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", "S"},
        {"3.3.90.39.05", "SERVIÇOS TÉCNICOS PROFISSIONAIS", "A"},
        {"3.3.90.39.16", "MANUTENÇÃO E CONSERVAÇÃO DE BENS IMÓVEIS", "A"},
        {"3.3.90.39.17", "MANUTENÇÃO E CONSERVAÇÃO DE MÁQUINAS E EQUIPAMENTOS", "A"},
        {"3.3.90.39.43", "SERVIÇOS DE ENERGIA ELÉTRICA", "A"},
        {"3.3.90.39.58", "SERVIÇOS DE TELECOMUNICAÇÕES", "A"},
        {"3.3.50.43.00", "SUBVENÇÕES SOCIAIS", "A"},
        {"4.4.90.51.00", "OBRAS E INSTALAÇÕES", "A"},
        {"4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE", "S"},
        {"4.4.90.52.35", "EQUIPAMENTOS DE PROCESSAMENTO DE DADOS", "A"},
        {"4.4.90.52.42", "MOBILIÁRIO EM GERAL", "A"},
        {"4.6.90.71.00", "PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO", "A"},
    };
    for (const auto& r : rows) {
        const QStringList p = QString::fromUtf8(r[0]).split(QLatin1Char('.'));
        m.natures.push_back({p[0], p[1], p[2], p[3], p[4], QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    }
}

// Turns kFichas into numbered fichas with amounts, then adds the withholding types and an
// extra-budget record with its own ficha for each; addPlan reads m.fichas, so this runs before it.
void addBudget(Model& m, Rng& rng)
{
    int next = 1;
    for (const FichaDef& d : kFichas) {
        Ficha f;
        f.ficha = next++;
        f.empresa = d.empresa;
        const QString unit = QString::fromUtf8(d.unidade);
        const UnitDef& u = unitOf(unit);
        // poder and orgao both take the organ digits, "02" from "02.04"; unidade takes the two
        // characters after the dot.
        f.poder = f.orgao = unit.left(2);
        f.unidade = unit.mid(3, 2);
        f.nome = QString::fromUtf8(u.nome);
        f.nomeUnidade = QString::fromUtf8(u.curto);
        f.funcao = QString::fromUtf8(d.funcao);
        f.subfuncao = QString::fromUtf8(d.subfuncao);
        f.programa = QString::fromUtf8(d.programa);
        f.projativ = QString::fromUtf8(d.projativ);
        const QStringList nat = QString::fromUtf8(d.natureza).split(QLatin1Char('.'));
        f.categoria = nat[0];
        f.grupo = nat[1];
        f.modalidade = nat[2];
        f.elemento = nat[3];
        // A fonte of 0 leaves the source fields at their Ficha defaults; 118 gives fonGrupo 1 and
        // fonCodigo "18", and 100 gives "00".
        if (d.fonte) {
            f.fonGrupo = d.fonte / 100;
            f.fonCodigo = QStringLiteral("%1").arg(d.fonte % 100, 2, 10, QLatin1Char('0'));
        }
        f.balco = QStringLiteral("622110000");
        f.weight = d.weight;
        // A weight of 0 marks the ficha as payroll, which makes its total come from mensal below.
        f.payroll = d.weight == 0;
        // Elements 11 and 13 draw a monthly amount, from narrower ranges for the chamber; element
        // 71 has a fixed monthly instalment of 1843752; other elements keep the default mensal.
        if (f.elemento == QLatin1String("11"))
            f.mensal = rng.amount(d.empresa == 2 ? 25000 : 30000, d.empresa == 2 ? 45000 : 210000);
        else if (f.elemento == QLatin1String("13"))
            f.mensal = rng.amount(d.empresa == 2 ? 5000 : 6000, d.empresa == 2 ? 9000 : 45000);
        else if (f.elemento == QLatin1String("71"))
            f.mensal = 1843752;
        // Payroll fichas are budgeted at thirteen times the monthly amount, others draw a total
        // between 40000 and 900000; the / 100 * 100 step applies to both branches.
        f.valor = (f.payroll ? f.mensal * 13 : rng.amount(40000, 900000)) / 100 * 100;
        m.fichas.push_back(f);
    }

    // Extra-budget records that receive the withholdings, with their types.
    struct TypeDef { int codTipo, codSubTipo; const char* descr; const char* tce; };
    // codigo follows this order, 1 to 6, and ExtraDef.tipo below refers to it: 1 INSS, 3 IRRF, 4
    // ISSQN, 5 alimony, 6 bank consignments; type 2 has no record, and the union contribution's 0
    // matches none.
    const TypeDef types[] = {
        {1, 1, "INSS", "0101"}, {1, 2, "RPPS", "0102"}, {1, 3, "IRRF", "0103"}, {1, 4, "ISSQN", "0104"},
        {1, 11, "PENSÃO ALIMENTÍCIA", "0111"}, {1, 12, "CONSIGNAÇÕES BANCÁRIAS", "0112"},
    };
    for (const TypeDef& t : types) {
        ExtraType e;
        e.codigo = int(m.extraTypes.size()) + 1;
        e.codTipo = t.codTipo;
        e.codSubTipo = t.codSubTipo;
        e.descr = QString::fromUtf8(t.descr);
        e.codigoTce = QString::fromUtf8(t.tce);
        m.extraTypes.push_back(e);
    }
    struct ExtraDef { int tipo; const char* nome; const char* balco; };
    const ExtraDef extras[] = {
        {1, "INSS RETIDO NA FONTE", "218810101"},          {3, "IMPOSTO DE RENDA RETIDO NA FONTE", "218810102"},
        {4, "ISSQN RETIDO NA FONTE", "218810103"},         {5, "PENSÃO ALIMENTÍCIA", "218810104"},
        {6, "EMPRÉSTIMOS CONSIGNADOS", "218810105"},       {0, "CONTRIBUIÇÃO SINDICAL", "218810199"},
    };
    // Each entity gets six records numbered from its own base, 801 to 806 for the prefeitura and
    // 851 to 856 for the chamber, each mirrored by an extra ficha with the same number and balance
    // account but no classification or amount.
    for (int empresa : {1, 2}) {
        int ficha = empresa == 1 ? 801 : 851;
        for (const ExtraDef& d : extras) {
            ExtraRecord r;
            r.extra = ficha;
            r.empresa = empresa;
            r.tipo = d.tipo;
            r.nome = QString::fromUtf8(d.nome);
            r.balco = QString::fromUtf8(d.balco);
            m.extras.push_back(r);
            Ficha f;
            f.ficha = ficha;
            f.empresa = empresa;
            f.extra = QStringLiteral("S");
            f.poder = f.orgao = empresa == 1 ? QStringLiteral("02") : QStringLiteral("01");
            f.unidade = QStringLiteral("01");
            f.balco = r.balco;
            f.fichaExtra = ficha;
            f.nome = r.nome;
            m.fichas.push_back(f);
            ++ficha;
        }
    }
}

void addAccounts(Model& m, Rng& rng)
{
    struct AccDef { int empresa; const char* nome; const char* balco; const char* banco; int fonte; const char* tipoAplic; };
    const AccDef defs[] = {
        {1, "CAIXA DA PREFEITURA", "311110100", "", 100, ""},
        {1, "BANCO DO BRASIL - MOVIMENTO", "311220101", "001", 100, ""},
        {1, "BANCO DO BRASIL - EDUCAÇÃO 25%", "311220102", "001", 101, ""},
        {1, "BANCO DO BRASIL - SAÚDE 15%", "311220103", "001", 102, ""},
        {1, "CAIXA ECONÔMICA - FUNDEB 60%", "311220104", "104", 118, ""},
        {1, "CAIXA ECONÔMICA - FUNDEB 40%", "311220105", "104", 119, ""},
        {1, "BANCO DO BRASIL - PNAE/FNDE", "311220106", "001", 122, ""},
        {1, "CAIXA ECONÔMICA - SUS ATENÇÃO BÁSICA", "311220107", "104", 148, ""},
        {1, "CAIXA ECONÔMICA - SUS MÉDIA E ALTA COMPLEXIDADE", "311220108", "104", 149, ""},
        {1, "CAIXA ECONÔMICA - SUS INVESTIMENTOS", "311220109", "104", 155, ""},
        {1, "BANCO DO BRASIL - FNAS", "311220110", "001", 129, ""},
        {1, "CAIXA ECONÔMICA - CONVÊNIO PAVIMENTAÇÃO", "311220111", "104", 124, ""},
        {1, "BANCO DO BRASIL - APLICAÇÃO CDB", "311410101", "001", 100, "01"},
        {2, "CAIXA DA CÂMARA", "311110100", "", 100, ""},
        {2, "BANCO DO BRASIL - MOVIMENTO CÂMARA", "311220101", "001", 100, ""},
        {2, "BANCO DO BRASIL - APLICAÇÃO CÂMARA", "311410101", "001", 100, "01"},
    };
    int tce = 10001;
    // next is indexed by empresa, slot 0 unused: the prefeitura's thirteen accounts get 1 to 13
    // and the chamber's three get 101 to 103.
    int next[3] = {0, 1, 101};   // the chamber's accounts are numbered from 101
    for (const AccDef& d : defs) {
        Account a;
        a.conta = next[d.empresa]++;
        a.empresa = d.empresa;
        a.nome = QString::fromUtf8(d.nome);
        a.balco = QString::fromUtf8(d.balco);
        a.fonGrupo = d.fonte / 100;
        a.fonCodigo = QStringLiteral("%1").arg(d.fonte % 100, 2, 10, QLatin1Char('0'));
        a.tipoAplic = QString::fromUtf8(d.tipoAplic);
        // Opening dates fall between 2009 and 2013 with the day at most 28, so every drawn month
        // gives a valid date.
        a.dtlan = QDate(2009 + int(rng.between(0, 4)), int(rng.between(1, 12)), int(rng.between(1, 28)));
        // Balance codes starting with 3111 are cash: they get no bank, agency, account number or
        // court code. Bank 001 uses agency 1873 and any other bank 0541, each with a drawn check
        // digit.
        if (!a.balco.startsWith(QLatin1String("3111"))) {
            a.banco = QString::fromUtf8(d.banco);
            a.agenciaXml = a.banco == QLatin1String("001") ? QStringLiteral("1873") : QStringLiteral("0541");
            a.dvAgencia = QString::number(rng.between(0, 9));
            a.agencia = a.agenciaXml + QLatin1Char('-') + a.dvAgencia;
            a.contaXml = QString::number(rng.between(10000, 99999));
            a.dvConta = QString::number(rng.between(0, 9));
            // Court codes go only to bank accounts, in table order: 10001 to 10012 for the
            // prefeitura's twelve, then 10013 and 10014 for the chamber's two.
            a.codigoTce = QString::number(tce++);
        }
        m.accounts.push_back(a);
    }
    // The social-assistance account has no court code yet; the works
    // agreement account was opened in February and its agency was not typed.
    for (Account& a : m.accounts) {
        // Source code "29" comes only from fonte 129 and "24" only from fonte 124, and each occurs
        // once in the table, so each test changes exactly one account.
        if (a.fonCodigo == QLatin1String("29"))
            a.codigoTce.clear();
        if (a.fonCodigo == QLatin1String("24")) {
            a.dtlan = QDate(m.ano, 2, 12);
            a.agencia.clear();
            a.agenciaXml.clear();
            a.dvAgencia.clear();
        }
    }
}

// ---------------------------------------------- procurement and contracts

void addProcurement(Model& m, Rng& rng, int escala)
{
    // Needs the suppliers in place, since contract holders are taken from m.suppliers by kind and
    // checked against their registration date.
    const int y = m.ano;
    int numlic = 1;
    // Process sequence numbers count separately: slot 1 for processes dated in m.ano, slot 0
    // shared by all earlier years.
    int seqByYear[2] = {1, 1};
    auto process = [&](int empresa, const QString& licit, const QString& discr, const QDate& data) {
        Process p;
        p.numlic = numlic++;
        p.empresa = empresa;
        const int yy = data.year() % 100;
        int& seq = seqByYear[data.year() == y ? 1 : 0];
        // proclic is the sequence in six digits, a slash and the two-digit year: the third
        // earlier-year process dated in a year ending in 14 gives "000003/14".
        p.proclic = QStringLiteral("%1/%2").arg(seq++, 6, 10, QLatin1Char('0')).arg(yy, 2, 10, QLatin1Char('0'));
        p.licit = licit;
        p.discr = discr;
        p.datae = data;
        // Homologation falls 12 to 30 business days after the process date, counted by
        // addBusinessDays.
        p.dthom = addBusinessDays(data, int(rng.between(12, 30)));
        p.comp = QStringLiteral("3");
        // The exact "OBRA DISPENSA" test must come first, because that text also contains
        // "DISPENSA"; other dispensations and inexigibility get "2" half the time and stay empty
        // otherwise; other modalities leave the field unset.
        if (licit == QLatin1String("OBRA DISPENSA"))
            p.execucaoObra = QStringLiteral("1");
        else if (licit.contains(QLatin1String("DISPENSA")) || licit.contains(QLatin1String("INEXIGIBILIDADE")))
            p.execucaoObra = rng.chance(0.5) ? QStringLiteral("2") : QString();
        m.processes.push_back(p);
        return p.numlic;
    };

    struct ContractKind { SupplierKind kind; const char* licit; const char* objeto; double lo, hi; };
    const ContractKind kinds[] = {
        {SupplierKind::Posto, "PREGÃO PRESENCIAL", "FORNECIMENTO PARCELADO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL", 150000, 600000},
        {SupplierKind::Alimentos, "PREGÃO PRESENCIAL", "FORNECIMENTO DE GÊNEROS ALIMENTÍCIOS PARA A ALIMENTAÇÃO ESCOLAR", 80000, 300000},
        {SupplierKind::Farma, "PREGÃO PRESENCIAL", "FORNECIMENTO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL", 90000, 400000},
        {SupplierKind::Consultoria, "INEXIGIBILIDADE", "PRESTAÇÃO DE SERVIÇOS DE ASSESSORIA JURÍDICA E CONTÁBIL", 40000, 150000},
        {SupplierKind::Construtora, "OBRA TOMADA", "EXECUÇÃO DE OBRAS DE PAVIMENTAÇÃO E REFORMA DE PRÉDIOS PÚBLICOS", 200000, 1200000},
        {SupplierKind::Oficina, "MAT / SERV - TOMADA", "MANUTENÇÃO PREVENTIVA E CORRETIVA DA FROTA MUNICIPAL", 50000, 200000},
        {SupplierKind::Telecom, "DISPENSA", "PRESTAÇÃO DE SERVIÇOS DE TELEFONIA FIXA E INTERNET", 12000, 40000},
    };
    // byKind holds supplier positions per kind in code order, so candidate values index
    // m.suppliers directly.
    std::map<SupplierKind, std::vector<int>> byKind;
    for (std::size_t i = 0; i < m.suppliers.size(); ++i)
        byKind[m.suppliers[i].kind].push_back(int(i));

    // escala 1 attempts 16 contracts; some can be dropped below, so fewer may be made.
    const int total = 12 + 4 * escala;
    int contractSeq[2] = {1, 1};
    for (int i = 0; i < total; ++i) {
        // Kinds rotate every seven contracts and i / 7 moves to the next supplier of that kind
        // each round: contract i = 7 takes the second fuel station, wrapping when a kind has fewer
        // suppliers than rounds.
        const ContractKind& k = kinds[std::size_t(i) % std::size(kinds)];
        const std::vector<int>& candidates = byKind[k.kind];
        const Supplier& s = m.suppliers[std::size_t(candidates[std::size_t(i / int(std::size(kinds))) % candidates.size()])];
        // Contracts i = 4, 13, 22 and so on, every ninth from the fifth, belong to the chamber.
        const int empresa = (i % 9 == 4) ? 2 : 1;
        // Half the contracts start between February and November of the previous year, the rest in
        // January of m.ano from day 5; the start then moves to the next business day.
        const bool previousYear = rng.chance(0.5);
        QDate start = previousYear ? QDate(y - 1, int(rng.between(2, 11)), int(rng.between(1, 28)))
                                   : QDate(y, 1, int(rng.between(5, 30)));
        start = detail::nextBusinessDay(start);
        // A current-year contract whose supplier registered after its start is dropped before its
        // process is made, so process and contract numbers stay gap-free; the draws already spent
        // for it are not returned.
        if (!previousYear && s.dtInserir > start)
            continue;
        // The process is dated 40 days before the start, so a January start gives a process in the
        // previous year and an earlier-year sequence number.
        const int lic = process(empresa, QString::fromUtf8(k.licit), QString::fromUtf8(k.objeto), start.addDays(-40));
        Contract c;
        // Contract numbers count separately for previous-year and current-year starts and end with
        // the start's year, as "0002/" plus the year.
        int& seq = contractSeq[previousYear ? 0 : 1];
        c.codigo = QStringLiteral("%1/%2").arg(seq++, 4, 10, QLatin1Char('0')).arg(start.year());
        c.empresa = empresa;
        c.numlic = lic;
        c.codif = s.codif;
        c.objeto = QString::fromUtf8(k.objeto);
        c.dtassi = start;
        c.dtini = start;
        // Contracts run one year less a day from their start.
        c.dtven = start.addYears(1).addDays(-1);
        c.valor = rng.amount(k.lo, k.hi);
        m.contracts.push_back(c);
        // With chance 0.3 an amendment adds a quarter of the value, 40 to 120 business days after
        // the start, under the contract's code with term "01".
        if (rng.chance(0.3)) {
            Amendment a;
            a.contrato = c.codigo;
            a.termo = QStringLiteral("01");
            a.data = addBusinessDays(start, int(rng.between(40, 120)));
            a.valor = c.valor / 4 / 100 * 100;
            a.motivo = QStringLiteral("ACRÉSCIMO DE 25% DO VALOR CONTRATADO");
            m.amendments.push_back(a);
        }
    }

    // Direct purchases of each entity: dispensations and a works dispensation.
    for (int i = 0; i < 6 + escala; ++i) {
        // i = 3, 8, 13 and so on belong to the chamber; i = 5, and 12 once escala reaches 7, is a
        // works dispensation.
        const int empresa = i % 5 == 3 ? 2 : 1;
        // Dates fall from 2 January to about two months later, moved to the next business day;
        // these processes get no contract.
        const QDate d = detail::nextBusinessDay(QDate(y, 1, 2).addDays(rng.between(0, 60)));
        const bool obra = i % 7 == 5;
        process(empresa, obra ? QStringLiteral("OBRA DISPENSA") : QStringLiteral("DISPENSA"),
                obra ? QStringLiteral("PEQUENOS REPAROS EM PRÉDIOS PÚBLICOS")
                     : QStringLiteral("AQUISIÇÃO DE MATERIAIS E SERVIÇOS DE PEQUENO VALOR"),
                d);
    }
}

// ---------------------------------------------------------------- catalogue

void addCatalog(Model& m, Rng& rng)
{
    const char* const items[][2] = {
        {"PAPEL A4 75G/M2 - RESMA COM 500 FOLHAS", "RESMA"}, {"CANETA ESFEROGRÁFICA AZUL", "UN"},
        {"LÁPIS PRETO Nº 2", "UN"}, {"CLIPS Nº 2/0 - CAIXA COM 100", "CX"}, {"GRAMPEADOR DE MESA 26/6", "UN"},
        {"ÓLEO DIESEL S10", "L"}, {"GASOLINA COMUM", "L"}, {"ETANOL HIDRATADO", "L"}, {"ÓLEO LUBRIFICANTE 15W40", "L"},
        {"ARROZ TIPO 1 - PACOTE 5 KG", "PCT"}, {"FEIJÃO CARIOCA TIPO 1 - PACOTE 1 KG", "PCT"},
        {"ÓLEO DE SOJA - 900 ML", "UN"}, {"LEITE INTEGRAL UHT - 1 L", "L"}, {"CARNE BOVINA MOÍDA", "KG"},
        {"BANANA PRATA", "KG"}, {"DIPIRONA SÓDICA 500 MG - COMPRIMIDO", "CP"}, {"AMOXICILINA 500 MG - CÁPSULA", "CAP"},
        {"LOSARTANA POTÁSSICA 50 MG", "CP"}, {"LUVA DE PROCEDIMENTO M - CAIXA COM 100", "CX"},
        {"CIMENTO PORTLAND CP-II 50 KG", "SC"}, {"AREIA LAVADA MÉDIA", "M3"}, {"BRITA Nº 1", "M3"},
        {"TIJOLO CERÂMICO 8 FUROS", "MIL"}, {"TINTA ACRÍLICA BRANCA 18 L", "LT"},
        {"PNEU 275/80 R22,5", "UN"}, {"SERVIÇO DE MANUTENÇÃO DE VEÍCULO LEVE", "H"},
        {"COMPUTADOR DESKTOP CORE I5 8GB", "UN"}, {"IMPRESSORA MULTIFUNCIONAL LASER", "UN"},
        {"CADEIRA GIRATÓRIA COM BRAÇOS", "UN"}, {"MESA DE ESCRITÓRIO 1,20 M", "UN"},
        // The same product registered twice under two codes.
        {"PAPEL A4 75G/M2 - RESMA COM 500 FOLHAS", "RESMA"}, {"ÓLEO DIESEL S10", "L"},
    };
    int code = 1;
    for (const auto& it : items) {
        CatalogItem c;
        // cadpro is a group of code / 100 + 1 and an item number code % 100, three digits each:
        // code 1 gives "001.001" and code 32 "001.032", so with 32 rows every item is in group
        // "001", which grupo takes from the first three characters.
        c.cadpro = QStringLiteral("%1.%2").arg(code / 100 + 1, 3, 10, QLatin1Char('0')).arg(code % 100, 3, 10, QLatin1Char('0'));
        ++code;
        c.disc1 = QString::fromUtf8(it[0]);
        c.unid1 = QString::fromUtf8(it[1]);
        c.grupo = c.cadpro.left(3);
        // Registration dates fall before m.ano; with chance 0.2 an item also gets a change date in
        // the first quarter, from 2 January.
        c.dtInsere = randomDate(rng, QDate(2010, 1, 1), QDate(m.ano - 1, 12, 31));
        if (rng.chance(0.2))
            c.dtAlt = randomDate(rng, QDate(m.ano, 1, 2), QDate(m.ano, 3, 31));
        m.catalog.push_back(c);
    }
}

// --------------------------------------------------------------------- plan

void addPlan(Model& m, Rng& rng)
{
    // The plan is built from the programmes and actions listed here and from m.fichas, so addPlan
    // must run after addBudget.
    struct Prog { const char* programa; const char* nome; const char* objetivo; };
    const Prog progs[] = {
        {"0000", "OPERAÇÕES ESPECIAIS", "ATENDER AOS ENCARGOS E À AMORTIZAÇÃO DA DÍVIDA PÚBLICA MUNICIPAL"},
        {"0001", "PROCESSO LEGISLATIVO", "ASSEGURAR O FUNCIONAMENTO DO PODER LEGISLATIVO E A FISCALIZAÇÃO DO EXECUTIVO"},
        {"0002", "GESTÃO DO GABINETE", "COORDENAR AS AÇÕES DE GOVERNO E A REPRESENTAÇÃO DO MUNICÍPIO"},
        {"0003", "GESTÃO ADMINISTRATIVA", "MANTER OS SERVIÇOS ADMINISTRATIVOS E A GESTÃO DE PESSOAL"},
        {"0004", "GESTÃO FAZENDÁRIA", "AMPLIAR A ARRECADAÇÃO PRÓPRIA E O CONTROLE DAS FINANÇAS PÚBLICAS"},
        {"0005", "ENSINO FUNDAMENTAL DE QUALIDADE", "GARANTIR O ACESSO E A PERMANÊNCIA DOS ALUNOS NO ENSINO FUNDAMENTAL"},
        {"0006", "ALIMENTAÇÃO ESCOLAR", "OFERECER ALIMENTAÇÃO SAUDÁVEL AOS ALUNOS DA REDE MUNICIPAL"},
        {"0007", "EDUCAÇÃO INFANTIL", "AMPLIAR O ATENDIMENTO EM CRECHES E PRÉ-ESCOLAS"},
        {"0008", "ATENÇÃO BÁSICA À SAÚDE", "AMPLIAR A COBERTURA DA ESTRATÉGIA SAÚDE DA FAMÍLIA"},
        {"0009", "ASSISTÊNCIA HOSPITALAR E AMBULATORIAL", "GARANTIR O ACESSO AOS SERVIÇOS DE MÉDIA E ALTA COMPLEXIDADE"},
        {"0010", "INFRAESTRUTURA URBANA", "MANTER E AMPLIAR A PAVIMENTAÇÃO E OS SERVIÇOS URBANOS"},
        {"0011", "ESTRADAS VICINAIS", "CONSERVAR AS ESTRADAS RURAIS DO MUNICÍPIO"},
        {"0012", "PROTEÇÃO SOCIAL BÁSICA", "FORTALECER OS VÍNCULOS FAMILIARES E COMUNITÁRIOS"},
        {"0013", "DESENVOLVIMENTO RURAL", "APOIAR O PEQUENO PRODUTOR RURAL"},
        {"0014", "CIDADE LIMPA", "IMPLANTAR A COLETA SELETIVA E A DESTINAÇÃO ADEQUADA DOS RESÍDUOS"},
    };
    // Programmes get codprog 1 to 15 in table order; "0014", the programme included during the
    // year, is marked "IN" and the others "OR".
    int codprog = 1;
    for (const Prog& p : progs) {
        PlanProgramme pp;
        pp.codprog = codprog++;
        pp.programa = QString::fromUtf8(p.programa);
        pp.nome = QString::fromUtf8(p.nome);
        pp.objetivo = QString::fromUtf8(p.objetivo);
        pp.tipoLanc = pp.programa == QLatin1String("0014") ? QStringLiteral("IN") : QStringLiteral("OR");
        m.programmes.push_back(pp);
    }
    struct Act { const char* projativ; const char* nome; const char* indicador; const char* unidade; };
    const Act acts[] = {
        {"0001", "AMORTIZAÇÃO E ENCARGOS DA DÍVIDA CONTRATUAL", "PARCELA PAGA", "UN"},
        {"1001", "CONSTRUÇÃO, AMPLIAÇÃO E REFORMA DE ESCOLAS", "ESCOLA REFORMADA", "UN"},
        {"1002", "AQUISIÇÃO DE EQUIPAMENTOS PARA AS UNIDADES DE SAÚDE", "EQUIPAMENTO ADQUIRIDO", "UN"},
        {"1003", "PAVIMENTAÇÃO DE VIAS URBANAS", "VIA PAVIMENTADA", "M2"},
        {"2001", "MANUTENÇÃO DAS ATIVIDADES DA CÂMARA MUNICIPAL", "SESSÃO REALIZADA", "UN"},
        {"2002", "MANUTENÇÃO DO GABINETE DO PREFEITO", "SERVIÇO MANTIDO", "%"},
        {"2003", "MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO", "SERVIÇO MANTIDO", "%"},
        {"2004", "MANUTENÇÃO DA SECRETARIA DE FAZENDA", "SERVIÇO MANTIDO", "%"},
        {"2005", "MANUTENÇÃO DO ENSINO FUNDAMENTAL", "ALUNO ATENDIDO", "ALUNO"},
        {"2006", "FORNECIMENTO DE ALIMENTAÇÃO ESCOLAR", "REFEIÇÃO SERVIDA", "UN"},
        {"2007", "MANUTENÇÃO DA EDUCAÇÃO INFANTIL", "CRIANÇA ATENDIDA", "ALUNO"},
        {"2008", "MANUTENÇÃO DA ATENÇÃO BÁSICA", "FAMÍLIA ACOMPANHADA", "UN"},
        {"2009", "MANUTENÇÃO DOS SERVIÇOS DE MÉDIA E ALTA COMPLEXIDADE", "PROCEDIMENTO REALIZADO", "UN"},
        {"2010", "MANUTENÇÃO DE VIAS E LOGRADOUROS PÚBLICOS", "VIA MANTIDA", "KM"},
        {"2011", "CONSERVAÇÃO DE ESTRADAS VICINAIS", "ESTRADA CONSERVADA", "KM"},
        {"2012", "MANUTENÇÃO DO CENTRO DE REFERÊNCIA DE ASSISTÊNCIA SOCIAL", "FAMÍLIA ATENDIDA", "UN"},
        {"2013", "APOIO AO PRODUTOR RURAL", "PRODUTOR ATENDIDO", "UN"},
        {"2014", "IMPLANTAÇÃO DA COLETA SELETIVA", "", ""},
    };
    for (const Act& a : acts)
        m.actions.push_back({QString::fromUtf8(a.projativ), QString::fromUtf8(a.nome), QString::fromUtf8(a.indicador),
                             QString::fromUtf8(a.unidade)});

    // Returns the codprog of a programme code, or 0 when no programme matches.
    auto codprogOf = [&](const QString& programa) {
        for (const PlanProgramme& p : m.programmes)
            if (p.programa == programa)
                return p.codprog;
        return 0;
    };
    // One allocation per action, unit and functional classification of the budget.
    std::map<QString, PlanAllocation> byKey;
    // Only fichas whose extra field equals "N" are grouped; the withholding fichas made by
    // addBudget carry "S" and are skipped.
    for (const Ficha& f : m.fichas) {
        if (f.extra != QLatin1String("N"))
            continue;
        // Fichas that differ only in nature or source share one allocation, whose yearly amounts
        // add up theirs.
        const QString key = f.programa + f.projativ + f.orgao + f.unidade + f.funcao + f.subfuncao;
        PlanAllocation& a = byKey[key];
        // A codprog of 0 marks an allocation not yet filled: the first ficha of a key sets its
        // classification and draws one goal between 100 and 4000 in steps of 100.
        if (a.codprog == 0) {
            a.codprog = codprogOf(f.programa);
            a.empresa = f.empresa;
            a.projativ = f.projativ;
            a.poder = f.poder;
            a.orgao = f.orgao;
            a.unidade = f.unidade;
            a.funcao = f.funcao;
            a.subfuncao = f.subfuncao;
            a.tipoLanc = QStringLiteral("OR");
            // The fiscal year is the plan's second (2014 to 2017): its
            // goal and amount are the budget's, the other years grow by
            // 5 % (goals) and 6 % (amounts) a year from 2014.
            const std::int64_t goal = rng.between(1, 40) * 100;
            for (int i = 0; i < 4; ++i)
                a.meta[i] = goal * (95 + 5 * i) / 100 * 100;
        }
        for (int i = 0; i < 4; ++i)
            a.ano[i] += i == 1 ? f.valor : f.valor * (94 + 6 * i) / 100 / 100 * 100;
    }
    int codigo = 1;
    // std::map walks keys in string order, so allocation codes follow the joined programme,
    // action, organ, unit, function and subfunction, not ficha order.
    for (auto& [key, a] : byKey) {
        a.codigo = codigo++;
        m.allocations.push_back(a);
    }
    // Changes approved after the plan: two actions grew in the last years.
    for (std::size_t i : {std::size_t(3), std::size_t(9)}) {
        // Positions 3 and 9 are taken modulo the count, so they wrap when there are fewer than ten
        // allocations; each copy gets the next code and type "AL".
        PlanAllocation a = m.allocations[i % m.allocations.size()];
        a.codigo = codigo++;
        a.tipoLanc = QStringLiteral("AL");
        for (int k = 0; k < 4; ++k) {
            // The change touches only the last two years, a tenth of the goal and an eighth of the
            // amount, cut to hundreds: an amount of 560000 adds 70000. The first two years are
            // zero.
            a.meta[k] = k < 2 ? 0 : a.meta[k] / 10 / 100 * 100;
            a.ano[k] = k < 2 ? 0 : a.ano[k] / 8 / 100 * 100;
        }
        m.allocations.push_back(a);
    }
    // The programme included in the year, with its action.
    PlanAllocation inc;
    inc.codigo = codigo++;
    inc.codprog = codprogOf(QStringLiteral("0014"));
    inc.empresa = 1;
    inc.projativ = QStringLiteral("2014");
    inc.poder = inc.orgao = QStringLiteral("02");
    inc.unidade = QStringLiteral("06");
    inc.funcao = QStringLiteral("17");
    inc.subfuncao = QStringLiteral("512");
    inc.tipoLanc = QStringLiteral("OR");
    // The included programme has nothing in the plan's first year: years 1 to 3 get a goal of 100
    // scaled by 100 and 8500000 each, and year 0 keeps its default.
    for (int k = 1; k < 4; ++k) {
        inc.meta[k] = 100 * 100;
        inc.ano[k] = 8500000;
    }
    m.allocations.push_back(inc);
}

} // namespace

// Lists the supplier codes that addSuppliers places and spoils; the two lists must match, and the
// duplicate person picked there is drawn outside these codes.
QStringList badDocumentSuppliers()
{
    return {QStringLiteral("17"), QStringLiteral("42"), QStringLiteral("58"), QStringLiteral("73")};
}

namespace detail {

// All builders share one generator, so their order fixes every drawn value. Entities go first,
// since their people take the first supplier codes; suppliers come before procurement, and the
// budget before the plan, which groups its fichas. addNatures draws nothing.
void addRegisters(Model& m, Rng& rng, int escala)
{
    addEntities(m, rng);
    addSuppliers(m, rng, escala);
    addNatures(m);
    addBudget(m, rng);
    addAccounts(m, rng);
    addProcurement(m, rng, escala);
    addCatalog(m, rng);
    addPlan(m, rng);
}

} // namespace detail

} // namespace sicom::demo
