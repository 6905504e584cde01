#pragma once
// The planning data of the demonstration: the laws of the plan, the budget
// law with its expense lines and revenues, the guidelines law's annexes and
// what was added to the plan during the year (planejamento.cpp).

#include <QByteArray>

namespace sicom::demo {

class Writer;
struct Model;

// Written after the registers, the supplementary data and the revenue it
// refers to (entities, expense and revenue records, units, plan).
void writePlanning(Writer& w, const Model& m);

// The court's revenue table as the installation keeps it ("MG_Receita.xml"
// of the table-definition folder): the rubrics of the demonstration's budget
// with names of our own, in Windows-1252 without an encoding declaration, as
// the court's tools write it. One rubric of the budget is missing on purpose.
QByteArray courtRevenueTable();

} // namespace sicom::demo
