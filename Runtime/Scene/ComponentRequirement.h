#pragma once
// The fixed rules of which engine component classes require, conflict with, or may
// repeat on one game object. Rules are written by class name, entered under the class
// and every class derived from it, and built on the first query. Main thread only.

#include <vector>

// Sorted class-ID lists; empty for a class without rules. Read-only views.
const std::vector<int>& GetRequiredComponentClasses(int classID);
const std::vector<int>& GetConflictingComponentClasses(int classID);
bool IsMultipleComponentAllowed(int classID);

void BuildComponentRequirementTable();
void AddRequirementRule(const char* className, const char* requiredClassName);
void AddConflictRule(const char* className, const char* conflictingClassName);

// Start-up and shut-down callbacks (order 0 of the engine's initialisation table).
void AllocateComponentRuleTables();
void FreeComponentRuleTables();
// Whether the first query has built the table (test and diagnostics use).
bool IsComponentRequirementTableBuilt();
