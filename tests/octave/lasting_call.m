function call = lasting_call(decl, delay, budget)
  % The long call of a declared plug-in for the Ctrl-C test, measured in the
  % session that makes it: its valid call grown along its columns
  % (declared_growth), its columns multiplied until one call lasts four
  % times DELAY or its arrays would pass BUDGET bytes, where it takes the
  % most columns within BUDGET. Its Ctrl-C is to come DELAY seconds into the
  % call, or sooner: at a quarter of the call where it lasts less than four
  % times DELAY, so that the call still runs when the signal comes; and
  % before the call has written 160 MB of its result, since Octave frees
  % what an interrupted call wrote before the prompt comes back, about
  % 0.2 ms per MB on a loaded machine (0.2 s of rbfgram's kernel vector
  % wrote 160 MB, doc/interrupts.md).
  %   name, args   the call
  %   columns      the grown inputs' columns
  %   seconds      how long the call took, measured once here
  %   bytes        its arrays (declared_growth's bytes)
  %   delay        when its Ctrl-C is to come, in seconds into the call
  growth = declared_growth(decl);
  if ~growth.grows
    error('lasting_call: %s declares no columns that carry its work (RBF_SPLIT, or a count of terms) to grow a long call along', ...
          decl.name);
  end
  largest = most_columns(growth, budget);
  if largest == 0
    error('lasting_call: %s: its valid call''s %d columns take %.0f MB, more than the %.0f MB there are for it', ...
          decl.name, growth.unit, growth.bytes(growth.unit) / 2^20, budget / 2^20);
  end
  columns = growth.unit;
  [before, took_before] = deal(0);
  while true
    args = growth.arguments(columns, 'example');
    started = time();
    r = feval(decl.name, args{:});
    seconds = time() - started;
    clear r;
    if seconds >= 4 * delay || columns == largest
      break;
    end
    args = {};   % freed before the next is made
    % The next columns aim at 1.25 times the four delays, by how the time
    % grew with the columns over the last two calls (between as the columns
    % and as their square, a norm's pairs; as their square until two calls
    % are long enough to tell), and at most 8 times as many.
    power = 2;
    if took_before >= 0.02
      power = min(2, max(1, log(seconds / took_before) / log(columns / before)));
    end
    [before, took_before] = deal(columns, seconds);
    grown = columns * min(8, max(1.2, (1.25 * 4 * delay / seconds)^(1 / power)));
    columns = min(growth.unit * max(columns / growth.unit + 1, round(grown / growth.unit)), largest);
  end
  written_per_second = growth.result_bytes(columns) / seconds;
  call = struct('name', decl.name, 'args', {args}, 'columns', columns, 'seconds', seconds, ...
                'bytes', growth.bytes(columns), ...
                'delay', min([delay, seconds / 4, 160e6 / written_per_second]));
end

function columns = most_columns(growth, budget)
  % The most columns, a multiple of the unit, whose arrays fit in BUDGET
  % bytes (bytes grow with the columns); 0 where none do.
  fits = @(multiple) growth.bytes(multiple * growth.unit) <= budget;
  if ~fits(1)
    columns = 0;
    return;
  end
  [low, high] = deal(1, 2);
  while fits(high)
    [low, high] = deal(high, 2 * high);
  end
  while high - low > 1
    middle = floor((low + high) / 2);
    if fits(middle)
      low = middle;
    else
      high = middle;
    end
  end
  columns = low * growth.unit;
end
