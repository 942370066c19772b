/* The micro-program grammar and the records its rules add to the store. */

%code requires {
#include <cstdint>

#include "analysis/micro_element_records.h"
#include "analysis/operand_records.h"
#include "frontend/program_builder.h"

namespace vornix {
struct ParseContext;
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
#include <vector>

#include "analysis/source_records.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/scanner.h"
#include "frontend/scanner_failure.h"
#include "frontend/syntax_error_message.h"
#include "frontend/token_feed.h"
}

/* Every semantic value is a plain value: a token's symbol and offset, an operand's id, an
   expression (its form and first operand) or an instruction's first listed name. The records
   themselves are in the store; whatever error recovery throws away needs no freeing. */
%union {
  vornix::TokenValue token;
  vornix::OperandId operand;
  vornix::Expression expression;
  vornix::ListedId listed;
}

%code {
namespace {

int yylex(YYSTYPE* value, vornix::ParseContext& ctx);
void yyerror(vornix::ParseContext& ctx, const char* message);

vornix::Expression expression(vornix::ExpressionKind kind, vornix::OperandId first) {
  return vornix::Expression{kind, first};
}

// The parser took an element of `block`: the block's list is open.
void elementParsed(vornix::ParseContext& ctx, vornix::ProgramBlock block) {
  ctx.feed.elementParsed(block);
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
%type <listed> micro_oper_name_list
%type <operand> l_operand r_operand const_val math_operation
%type <expression> operation cond_expr

%start txt_file

%%

txt_file
  : micro_inst_block micro_oper_block logical_cond_block
  ;

micro_inst_block
  : MICRO_INST_HEADER ENTER micro_inst_list ENTER
      { ctx.builder.keep(vornix::ProgramBlock::Instructions); ctx.feed.blockParsed(); }
  ;

micro_inst_list
  : micro_inst
  | micro_inst_list micro_inst
  ;

micro_inst
  : INST_NAME '=' micro_oper_name_list ENTER
      { ctx.builder.addInstruction($1, $3); elementParsed(ctx, vornix::ProgramBlock::Instructions); }
  ;

micro_oper_name_list
  : OPER_NAME
      { $$ = ctx.builder.listOperation($1); }
  | micro_oper_name_list OPER_NAME
      { ctx.builder.listOperation($2); $$ = $1; }
  ;

micro_oper_block
  : MICRO_OPER_HEADER ENTER micro_oper_list ENTER
      { ctx.builder.keep(vornix::ProgramBlock::Operations); ctx.feed.blockParsed(); }
  ;

micro_oper_list
  : micro_oper
  | micro_oper_list micro_oper
  ;

micro_oper
  : OPER_NAME ':' operation ENTER
      { ctx.builder.addOperation($1, $3); elementParsed(ctx, vornix::ProgramBlock::Operations); }
  | OPER_NAME ':' ENTER
      { ctx.builder.addEmptyOperation($1); elementParsed(ctx, vornix::ProgramBlock::Operations); }
  | OPER_NAME ':' error ENTER
      { ctx.builder.addFailedElement($1); }
  ;

logical_cond_block
  : LOGICAL_COND_HEADER ENTER logical_cond_list
      { ctx.builder.keep(vornix::ProgramBlock::Conditions); ctx.feed.blockParsed(); }
  | LOGICAL_COND_HEADER ENTER
  | LOGICAL_COND_HEADER
  ;

logical_cond_list
  : logical_cond
  | logical_cond_list logical_cond
  ;

logical_cond
  : COND_NAME ':' cond_expr ENTER
      { ctx.builder.addCondition($1, $3); elementParsed(ctx, vornix::ProgramBlock::Conditions); }
  | COND_NAME ':' cond_expr
      { ctx.builder.addCondition($1, $3); elementParsed(ctx, vornix::ProgramBlock::Conditions); }
  | COND_NAME ':' error ENTER
      { ctx.builder.addFailedElement($1); }
  ;

operation
  : l_operand ASSIGN_OPER math_operation
      { $$ = expression(vornix::ExpressionKind::MathAssignment, $1); }
  | l_operand ASSIGN_OPER r_operand
      { $$ = expression(vornix::ExpressionKind::Assignment, $1); }
  | l_operand ASSIGN_OPER '!' r_operand
      { $$ = expression(vornix::ExpressionKind::Assignment, $1); }
  | id_name
      { $$ = expression(vornix::ExpressionKind::GeneralizedCall, ctx.builder.callee($1)); }
  ;

math_operation
  : r_operand arithm_oper r_operand
      { $$ = $1; }
  ;

cond_expr
  : l_operand
      { $$ = expression(vornix::ExpressionKind::SingleOperand, $1); }
  | l_operand comp_oper r_operand
      { $$ = expression(vornix::ExpressionKind::Comparison, $1); }
  | l_operand comp_oper '!' r_operand
      { $$ = expression(vornix::ExpressionKind::Comparison, $1); }
  | l_operand comp_oper math_operation
      { $$ = expression(vornix::ExpressionKind::MathComparison, $1); }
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
      { $$ = ctx.builder.element($1, vornix::OperandShape::Whole); }
  | id_name '[' id_name ']'
      { $$ = ctx.builder.element($1, vornix::OperandShape::Whole); }
  | id_name '(' NUM '-' NUM ')'
      { $$ = ctx.builder.element($1, ctx.builder.bitRange($3, $5)); }
  | id_name '(' NUM ')'
      { $$ = ctx.builder.element($1, ctx.builder.bitNumber($3)); }
  | id_name '(' id_name ')'
      { $$ = ctx.builder.element($1, vornix::OperandShape::OneBit); }
  ;

r_operand
  : const_val
  | l_operand
  ;

const_val
  : NUM
      { $$ = ctx.builder.constant($1, vornix::ElementKind::DecimalConstant); }
  | BINNUM
      { $$ = ctx.builder.constant($1, vornix::ElementKind::BinaryConstant); }
  | HEXPREFIX HEXNUM HEXSUFIX
      { $$ = ctx.builder.constant($2, vornix::ElementKind::HexConstant); }
  ;

id_name
  : ID
  | COND_NAME
  | INST_NAME
  | OPER_NAME
  ;

%%

namespace {

// Notes a syntax error line at the last token read; from here on every token goes through the
// parser.
void noteSyntaxError(vornix::ParseContext& ctx, std::string message) {
  ctx.feed.syntaxErrorReported();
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
  vornix::LexedToken token;
  try {
    token = ctx.feed.next();
  } catch (const vornix::ScannerFailure& failure) {
    // Ends the input; the parser then releases what it holds and the failure is rethrown.
    ctx.scannerFailure = failure.what();
    return 0;
  }
  ctx.lookaheadOffset = token.offset;
  ctx.lookaheadLength = token.length;
  ctx.lookaheadAtEnd = token.code == 0 && !token.badCharacter;
  switch (token.code) {
    case ID:
    case NUM:
    case HEXNUM:
    case BINNUM:
    case COND_NAME:
    case INST_NAME:
    case OPER_NAME:
      value->token = vornix::TokenValue{token.value, token.offset};
      break;
    case MICRO_INST_HEADER:
    case MICRO_OPER_HEADER:
    case LOGICAL_COND_HEADER:
      noteHeader(ctx, token.code);
      break;
    case 0:
      if (token.badCharacter) noteSyntaxError(ctx, ctx.feed.badCharacterMessage());
      break;
    default:
      break;
  }
  return token.code;
}

// Only stack exhaustion reaches here: syntax errors are reported by yyreport_syntax_error.
void yyerror(vornix::ParseContext& ctx, const char* message) {
  if (ctx.scannerFailure) return;
  std::string text =
      std::strcmp(message, "memory exhausted") == 0 ? "parser stack overflow" : message;
  ctx.feed.flushTrace();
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
  ctx.feed.flushTrace();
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
