/* The micro-program grammar and the objects built while it is parsed. */

%code requires {
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/symbol_table.h"

namespace vornix {
struct ParseContext;

// A valued token: its lower-cased text and where it starts in the scanned text.
struct TokenValue {
  Symbol symbol;
  std::uint32_t offset;
};

// The micro-operation names of an instruction's list, with where each starts.
struct OperationNameList {
  std::vector<std::string> names;
  std::vector<std::uint32_t> offsets;
};

class ElementAccess;
class MathOperation;
class OperationExpression;
class BooleanExpression;
class MicroInstruction;
class MicroOperation;
class LogicalCondition;
}  // namespace vornix
}

%code top {
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <ostream>
#include <type_traits>

#include "analysis/expression.h"
#include "analysis/micro_element.h"
#include "analysis/micro_element_container.h"
#include "analysis/source_records.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/scanner.h"
#include "frontend/scanner_failure.h"
#include "frontend/syntax_error_message.h"
#include "report/report.h"
#include "specification/constant_table.h"
#include "specification/declaration_table.h"
}

/* Every semantic value that is a pointer owns its object until an action moves it on;
   whatever error recovery or an abandoned parse throws away is freed by %destructor. */
%union {
  vornix::TokenValue token;
  vornix::OperationNameList* names;
  vornix::ElementAccess* access;
  vornix::MathOperation* math;
  vornix::OperationExpression* operation;
  vornix::BooleanExpression* condition;
  vornix::MicroInstruction* instruction;
  vornix::MicroOperation* microOperation;
  vornix::LogicalCondition* logicalCondition;
  std::vector<std::unique_ptr<vornix::MicroInstruction>>* instructions;
  std::vector<std::unique_ptr<vornix::MicroOperation>>* microOperations;
  std::vector<std::unique_ptr<vornix::LogicalCondition>>* logicalConditions;
}

%code {
namespace {

int yylex(YYSTYPE* value, vornix::ParseContext& ctx);
void yyerror(vornix::ParseContext& ctx, const char* message);

template <class T>
std::unique_ptr<T> own(T* object) {
  return std::unique_ptr<T>(object);
}

// The text of a token value.
std::string textOf(const vornix::ParseContext& ctx, vornix::TokenValue value) {
  return ctx.symbols.str(value.symbol);
}

// An operand named by `name`, looked up in the declaration table.
std::unique_ptr<vornix::ElementAccess> declaredAccess(const vornix::ParseContext& ctx,
                                                      vornix::TokenValue token,
                                                      std::unique_ptr<vornix::BitRange> bitRange,
                                                      std::optional<std::string> index,
                                                      std::optional<std::string> bit) {
  std::uint32_t offset = token.offset;
  std::string name = textOf(ctx, token);
  const vornix::ElementDeclaration* declaration = ctx.declarations.findDeclaration(name);
  auto access = std::make_unique<vornix::ElementAccess>(declaration, std::move(bitRange),
                                                        std::move(index), std::move(bit),
                                                        std::move(name));
  access->offset = offset;
  return access;
}

// A constant operand with its pseudo-declaration.
std::unique_ptr<vornix::ElementAccess> constantAccess(vornix::ParseContext& ctx,
                                                      vornix::TokenValue token,
                                                      vornix::ElementKind kind) {
  std::uint32_t offset = token.offset;
  std::string text = textOf(ctx, token);
  const vornix::ElementDeclaration* declaration = ctx.constants.constantDeclaration(text, kind);
  auto access = std::make_unique<vornix::ElementAccess>(declaration, nullptr, std::nullopt,
                                                        std::nullopt, std::move(text));
  access->offset = offset;
  return access;
}

// A micro-element named by `token`, built from the rest of its line.
template <class Element, class Body>
Element* namedElement(const vornix::ParseContext& ctx, vornix::TokenValue token,
                      std::unique_ptr<Body> body) {
  std::uint32_t offset = token.offset;
  auto element = std::make_unique<Element>(textOf(ctx, token), std::move(body));
  element->nameOffset = offset;
  return element.release();
}

// Notes a micro-operation or logical condition whose line failed to parse.
void failedElement(vornix::ParseContext& ctx, vornix::TokenValue token) {
  std::uint32_t offset = token.offset;
  ctx.failedElements.push_back(std::make_unique<vornix::ParserErrorReport>(textOf(ctx, token)));
  ctx.failedElements.back()->nameOffset = offset;
}

}  // namespace

/* The stacks start with room for the context's stackLimits.initialDepth entries and double up
   to stackLimits.maxDepth; growing past that is reported as a stack overflow. */
#define YYINITDEPTH 1
#define yyoverflow(Message, States, StatesBytes, Values, ValuesBytes, Size)               \
  do {                                                                                   \
    if (!growStacks(ctx, States, Values, (StatesBytes) / YYSIZEOF(yy_state_t), Size))    \
      YYNOMEM;                                                                           \
  } while (0)

namespace {

// Moves the parse's stacks into the context's larger storage; false at the limit or when
// memory runs out.
template <class State, class Value, class Size>
bool growStacks(vornix::ParseContext& ctx, State** stateStack, Value** valueStack, Size used,
                Size* size);

}  // namespace
}

%define api.pure full
%parse-param {vornix::ParseContext& ctx}
%lex-param {vornix::ParseContext& ctx}
%define parse.error custom

%token ASSIGN_OPER 258
%token <token> ID 259 NUM 260 HEXNUM 261 BINNUM 262
%token HEXPREFIX 263 COMP_OPER 264 HEXSUFIX 265 ENTER 266
%token AND_OPER 267 OR_OPER 268 XOR_OPER 269
%token LE_OP 270 GE_OP 271 NE_OP 272 G_OP 273 L_OP 274
%token QUOTED_EQUALS 275 "\"=\""
%token '{' '}'
%token MICRO_INST_HEADER 276 MICRO_OPER_HEADER 277 LOGICAL_COND_HEADER 278
%token <token> COND_NAME 279 INST_NAME 280 OPER_NAME 281

%type <token> id_name
%type <names> micro_oper_name_list
%type <access> l_operand r_operand const_val
%type <math> math_operation
%type <operation> operation
%type <condition> cond_expr
%type <instruction> micro_inst
%type <microOperation> micro_oper
%type <logicalCondition> logical_cond
%type <instructions> micro_inst_list
%type <microOperations> micro_oper_list
%type <logicalConditions> logical_cond_list

%destructor { delete $$; } <names> <access> <math> <operation> <condition> <instruction>
                           <microOperation> <logicalCondition> <instructions>
                           <microOperations> <logicalConditions>

%start txt_file

%%

txt_file
  : micro_inst_block micro_oper_block logical_cond_block
  ;

micro_inst_block
  : MICRO_INST_HEADER ENTER micro_inst_list ENTER
      { auto list = own($3); ctx.container.setMicroInstructions(*list); }
  ;

micro_inst_list
  : micro_inst
      { auto element = own($1);
        auto list = std::make_unique<std::vector<std::unique_ptr<vornix::MicroInstruction>>>();
        list->reserve(20);
        list->push_back(std::move(element));
        $$ = list.release(); }
  | micro_inst_list micro_inst
      { $$ = $1; $$->push_back(own($2)); }
  ;

micro_inst
  : INST_NAME '=' micro_oper_name_list ENTER
      { std::uint32_t offset = $1.offset;
        std::string name = textOf(ctx, $1);
        auto list = own($3);
        auto names = std::make_unique<std::vector<std::string>>(std::move(list->names));
        auto instruction = std::make_unique<vornix::MicroInstruction>(std::move(name), std::move(names));
        instruction->nameOffset = offset;
        instruction->operationNameOffsets = std::move(list->offsets);
        $$ = instruction.release(); }
  ;

micro_oper_name_list
  : OPER_NAME
      { auto list = std::make_unique<vornix::OperationNameList>();
        list->names.reserve(5);
        list->offsets.reserve(5);
        list->offsets.push_back($1.offset);
        list->names.push_back(textOf(ctx, $1));
        $$ = list.release(); }
  | micro_oper_name_list OPER_NAME
      { $$ = $1;
        $$->offsets.push_back($2.offset);
        $$->names.push_back(textOf(ctx, $2)); }
  ;

micro_oper_block
  : MICRO_OPER_HEADER ENTER micro_oper_list ENTER
      { auto list = own($3); ctx.container.setMicroOperations(*list); }
  ;

micro_oper_list
  : micro_oper
      { auto element = own($1);
        auto list = std::make_unique<std::vector<std::unique_ptr<vornix::MicroOperation>>>();
        list->reserve(10);
        if (element) list->push_back(std::move(element));
        $$ = list.release(); }
  | micro_oper_list micro_oper
      { $$ = $1; if (auto element = own($2)) $$->push_back(std::move(element)); }
  ;

micro_oper
  : OPER_NAME ':' operation ENTER
      { auto body = own($3);
        $$ = namedElement<vornix::MicroOperation>(ctx, $1, std::move(body)); }
  | OPER_NAME ':' ENTER
      { $$ = nullptr; }
  | OPER_NAME ':' error ENTER
      { failedElement(ctx, $1);
        $$ = nullptr; }
  ;

logical_cond_block
  : LOGICAL_COND_HEADER ENTER logical_cond_list
      { auto list = own($3); ctx.container.setLogicalConditions(*list); }
  | LOGICAL_COND_HEADER ENTER
  | LOGICAL_COND_HEADER
  ;

logical_cond_list
  : logical_cond
      { auto element = own($1);
        auto list = std::make_unique<std::vector<std::unique_ptr<vornix::LogicalCondition>>>();
        list->reserve(10);
        if (element) list->push_back(std::move(element));
        $$ = list.release(); }
  | logical_cond_list logical_cond
      { $$ = $1; if (auto element = own($2)) $$->push_back(std::move(element)); }
  ;

logical_cond
  : COND_NAME ':' cond_expr ENTER
      { auto condition = own($3);
        $$ = namedElement<vornix::LogicalCondition>(ctx, $1, std::move(condition)); }
  | COND_NAME ':' cond_expr
      { auto condition = own($3);
        $$ = namedElement<vornix::LogicalCondition>(ctx, $1, std::move(condition)); }
  | COND_NAME ':' error ENTER
      { failedElement(ctx, $1);
        $$ = nullptr; }
  ;

operation
  : l_operand ASSIGN_OPER math_operation
      { auto target = own($1);
        auto math = own($3);
        $$ = std::make_unique<vornix::AssignmentExpression>(std::move(target), nullptr, std::move(math)).release(); }
  | l_operand ASSIGN_OPER r_operand
      { auto target = own($1);
        auto source = own($3);
        $$ = std::make_unique<vornix::AssignmentExpression>(std::move(target), std::move(source), nullptr).release(); }
  | l_operand ASSIGN_OPER '!' r_operand
      { auto target = own($1);
        auto source = own($4);
        $$ = std::make_unique<vornix::AssignmentExpression>(std::move(target), std::move(source), nullptr).release(); }
  | id_name
      { std::uint32_t offset = $1.offset;
        auto access = std::make_unique<vornix::ElementAccess>(nullptr, nullptr, std::nullopt,
                                                              std::nullopt, textOf(ctx, $1));
        access->offset = offset;
        $$ = std::make_unique<vornix::GeneralizedCallExpression>(std::move(access)).release(); }
  ;

math_operation
  : r_operand arithm_oper r_operand
      { auto left = own($1);
        auto right = own($3);
        $$ = std::make_unique<vornix::MathOperation>(std::move(left), std::move(right)).release(); }
  ;

cond_expr
  : l_operand
      { $$ = std::make_unique<vornix::BoolOperandExpression>(own($1)).release(); }
  | l_operand comp_oper r_operand
      { auto left = own($1);
        auto source = own($3);
        $$ = std::make_unique<vornix::BoolComparisonExpression>(std::move(left), std::move(source), nullptr).release(); }
  | l_operand comp_oper '!' r_operand
      { auto left = own($1);
        auto source = own($4);
        $$ = std::make_unique<vornix::BoolComparisonExpression>(std::move(left), std::move(source), nullptr).release(); }
  | l_operand comp_oper math_operation
      { auto left = own($1);
        auto math = own($3);
        $$ = std::make_unique<vornix::BoolComparisonExpression>(std::move(left), nullptr, std::move(math)).release(); }
  ;

comp_oper
  : NE_OP
  | LE_OP
  | GE_OP
  | G_OP
  | L_OP
  | '='
  ;

arithm_oper
  : '+'
  | '-'
  | XOR_OPER
  | AND_OPER
  | OR_OPER
  ;

l_operand
  : id_name
      { $$ = declaredAccess(ctx, $1, nullptr, std::nullopt, std::nullopt).release(); }
  | id_name '[' id_name ']'
      { std::string index = textOf(ctx, $3);
        $$ = declaredAccess(ctx, $1, nullptr, std::move(index), std::nullopt).release(); }
  | id_name '(' NUM '-' NUM ')'
      { std::string first = textOf(ctx, $3);
        std::string second = textOf(ctx, $5);
        auto range = std::make_unique<vornix::BitRange>(std::move(first), std::move(second));
        $$ = declaredAccess(ctx, $1, std::move(range), std::nullopt, std::nullopt).release(); }
  | id_name '(' NUM ')'
      { std::string bit = textOf(ctx, $3);
        $$ = declaredAccess(ctx, $1, nullptr, std::nullopt, std::move(bit)).release(); }
  | id_name '(' id_name ')'
      { std::string bit = textOf(ctx, $3);
        $$ = declaredAccess(ctx, $1, nullptr, std::nullopt, std::move(bit)).release(); }
  ;

r_operand
  : const_val
  | l_operand
  ;

const_val
  : NUM
      { $$ = constantAccess(ctx, $1, vornix::ElementKind::DecimalConstant).release(); }
  | BINNUM
      { $$ = constantAccess(ctx, $1, vornix::ElementKind::BinaryConstant).release(); }
  | HEXPREFIX HEXNUM HEXSUFIX
      { $$ = constantAccess(ctx, $2, vornix::ElementKind::HexConstant).release(); }
  ;

id_name
  : ID
  | COND_NAME
  | INST_NAME
  | OPER_NAME
  ;

%%

namespace {

// Notes a syntax error line at the last token read.
void noteSyntaxError(vornix::ParseContext& ctx, std::string message) {
  ctx.source.syntaxErrors.push_back(vornix::SyntaxErrorRecord{
      std::move(message), ctx.lookaheadOffset, ctx.lookaheadLength, ctx.lookaheadAtEnd});
}

// Notes where a block header stands.
void noteHeader(vornix::ParseContext& ctx, int code) {
  vornix::SourceRecords& source = ctx.source;
  if (code == MICRO_INST_HEADER) source.instructionsHeader = ctx.lookaheadOffset;
  if (code == MICRO_OPER_HEADER) source.operationsHeader = ctx.lookaheadOffset;
  if (code == LOGICAL_COND_HEADER) source.conditionsHeader = ctx.lookaheadOffset;
}

int yylex(YYSTYPE* value, vornix::ParseContext& ctx) {
  value->token = vornix::TokenValue{};
  if (ctx.scannerFailure) return 0;
  int code = 0;
  try {
    code = ctx.scanner.next();
  } catch (const vornix::ScannerFailure& failure) {
    // Ends the input; the parser then releases what it holds and the failure is rethrown.
    ctx.scannerFailure = failure.what();
    return 0;
  }
  ctx.lookaheadOffset = ctx.scanner.tokenOffset();
  ctx.lookaheadLength = ctx.scanner.tokenLength();
  ctx.lookaheadAtEnd = code == 0 && !ctx.scanner.stoppedAtBadCharacter();
  switch (code) {
    case ID:
    case NUM:
    case HEXNUM:
    case BINNUM:
    case COND_NAME:
    case INST_NAME:
    case OPER_NAME:
      value->token = vornix::TokenValue{ctx.scanner.value(), ctx.lookaheadOffset};
      break;
    case MICRO_INST_HEADER:
    case MICRO_OPER_HEADER:
    case LOGICAL_COND_HEADER:
      noteHeader(ctx, code);
      break;
    case 0:
      if (ctx.scanner.stoppedAtBadCharacter()) noteSyntaxError(ctx, ctx.scanner.badCharacterMessage());
      break;
    default:
      break;
  }
  return code;
}

// Only stack exhaustion reaches here: syntax errors are reported by yyreport_syntax_error.
void yyerror(vornix::ParseContext& ctx, const char* message) {
  if (ctx.scannerFailure) return;
  std::string text =
      std::strcmp(message, "memory exhausted") == 0 ? "parser stack overflow" : message;
  ctx.console << "ERROR: " << text << '\n';
  noteSyntaxError(ctx, std::move(text));
}

// The position in kTerminalSymbols of every grammar symbol number of a terminal.
const std::vector<int>& terminalIndexes() {
  static const std::vector<int> indexes = [] {
    std::vector<int> table(YYNTOKENS, 2);  // "$undefined."
    for (std::size_t i = 0; i < vornix::kTerminalSymbols.size(); ++i) {
      table[static_cast<std::size_t>(YYTRANSLATE(vornix::kTerminalSymbols[i].code))] =
          static_cast<int>(i);
    }
    return table;
  }();
  return indexes;
}

// Every terminal that the state has an action for in the parse tables, `error` included.
std::vector<int> acceptedTerminals(int state) {
  std::vector<int> accepted;
  int base = yypact[state];
  if (yypact_value_is_default(base)) return accepted;
  int first = base < 0 ? -base : 0;
  int last = std::min(YYLAST - base + 1, static_cast<int>(YYNTOKENS));
  for (int symbol = first; symbol < last; ++symbol) {
    if (yycheck[symbol + base] == symbol) {
      accepted.push_back(terminalIndexes()[static_cast<std::size_t>(symbol)]);
    }
  }
  return accepted;
}

}  // namespace

static int yyreport_syntax_error(const yypcontext_t* context, vornix::ParseContext& ctx) {
  // After a fatal scanner error the parse only winds down: no message, stop at once.
  if (ctx.scannerFailure) return 2;  // 2: give up as on exhausted memory
  std::ostream& out = ctx.console;
  std::string message;
  try {
    message = vornix::syntaxErrorMessage(acceptedTerminals(*context->yyssp));
  } catch (const std::bad_alloc&) {
    message = "parse error; also virtual memory exceeded";
  }
  out << "ERROR: " << message << '\n';
  noteSyntaxError(ctx, std::move(message));
  return 0;
}

namespace vornix {

// The state and value stacks of one parse.
struct ParserStacks {
  std::vector<yy_state_t> states;
  std::vector<YYSTYPE> values;
};

}  // namespace vornix

namespace {

template <class State, class Value, class Size>
bool growStacks(vornix::ParseContext& ctx, State** stateStack, Value** valueStack, Size used,
                Size* size) {
  static_assert(std::is_same_v<State, yy_state_t> && std::is_same_v<Value, YYSTYPE>);
  const Size initial = ctx.stackLimits.initialDepth;
  const Size limit = ctx.stackLimits.maxDepth;
  Size wanted;
  if (*size < initial) {
    wanted = std::min(initial, limit);
    if (wanted <= *size) return false;
  } else {
    if (limit <= *size) return false;
    wanted = std::min(*size * 2, limit);
  }
  vornix::ParserStacks& stacks = *ctx.stacks;
  try {
    std::vector<State> newStates(static_cast<std::size_t>(wanted));
    std::vector<Value> newValues(static_cast<std::size_t>(wanted));
    std::copy(*stateStack, *stateStack + used, newStates.begin());
    std::copy(*valueStack, *valueStack + used, newValues.begin());
    stacks.states.swap(newStates);
    stacks.values.swap(newValues);
  } catch (const std::bad_alloc&) {
    return false;
  }
  *stateStack = stacks.states.data();
  *valueStack = stacks.values.data();
  *size = wanted;
  return true;
}

}  // namespace

namespace vornix {

int parseMicroProgram(ParseContext& context) {
  ParserStacks stacks;
  context.stacks = &stacks;
  int result = yyparse(context);
  context.stacks = nullptr;
  if (context.scannerFailure) throw ScannerFailure(*context.scannerFailure);
  return result;
}

}  // namespace vornix
