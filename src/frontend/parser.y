%{
/* placeholder grammar, replaced by the real one */
#include "frontend/parser.h"
int yylex();
void yyerror(const char*) {}
%}
%%
txt_file: %empty ;
%%
namespace vornix { int parseMicroProgram() { return yyparse(); } }
