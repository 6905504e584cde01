#pragma once
// The classifier's queries on this system's two connections.

#include "pcasp/ipcasp.h"

namespace sicom {
class TDM;
}

namespace sicom::pcasp {

// Reads a whole query into a data packet.
PacoteDados lePacote(db::Connection& conexao, const QString& sql, const db::Params& params);

class TPCASPDataKEPL : public IPCASPDataAccess {
public:
    explicit TPCASPDataKEPL(TDM& dm) : dm_(dm) {}
    PacoteDados ConsultaPCASP(const QString& sql, const db::Params& params = {}) override;
    PacoteDados ConsultaContabil(const QString& sql, const db::Params& params = {}) override;
private:
    TDM& dm_;
};

} // namespace sicom::pcasp
