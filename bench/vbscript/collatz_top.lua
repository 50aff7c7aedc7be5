-- The same program as collatz_top.vbs, in the chunk's own variables.
local limit = tonumber(arg[1])
local best, bestAt = 0, 0
for i = 1, limit do
  local k = i
  local count = 0
  while k ~= 1 do
    if k % 2 == 0 then
      k = k // 2
    else
      k = 3 * k + 1
    end
    count = count + 1
  end
  if count > best then
    best = count
    bestAt = i
  end
end
print(bestAt .. " " .. best)
